/*
 * Turns the text of one datagram into a ServerMessage, choosing how to read it by the message's
 * head word. Messages of which only the time is wanted skip the parser and player_param is dropped
 * unread; the rest are parsed into a Sexpr tree, from which a helper or a branch fills the
 * matching part of the result. Input that a reader can't use leaves the kind at OTHER, so callers
 * must look at kind before they use other fields. Values that a message leaves out keep the
 * defaults of the structs in messages.h. No state is kept between calls.
 */
#include "tools/practice_team/messages.h"

#include "tools/common/sexpr.h"

namespace practice_team {

using tool_common::messageHead;
using tool_common::parseSexpr;
using tool_common::Sexpr;

namespace {

// The integer right after the head of "(head N ...", without reading the rest (see and
// see_global are the largest messages and only their time is wanted).
bool timeAfterHead(std::string_view text, std::string_view head, long* time) {
  // For "(see_global 120 ..." the head is found at 1, pos goes from 11 over the space to 12, and
  // end stops at 15, which leaves "120".
  const std::size_t at = text.find(head);
  if (at == std::string_view::npos) {
    return false;
  }
  std::size_t pos = at + head.size();
  while (pos < text.size() && text[pos] == ' ') {
    ++pos;
  }
  std::size_t end = pos;
  while (end < text.size() && text[end] != ' ' && text[end] != ')' && text[end] != '(') {
    ++end;
  }
  // Wrapping the characters in an atom lets toLong judge the number by the same rule as in parsed
  // messages.
  Sexpr atom;
  atom.text = text.substr(pos, end - pos);
  return atom.toLong(time);
}

// `out` must have room for `count` values. A list that is too short fails before anything is
// written, but a bad item in the middle leaves the earlier numbers in `out`, so callers pass a
// local array and copy from it only on true.
bool readNumbers(const std::vector<Sexpr>& items, std::size_t from, std::size_t count,
                 double* out) {
  if (items.size() < from + count) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!items[from + i].toDouble(&out[i])) {
      return false;
    }
  }
  return true;
}

// `entry.items` must not be empty; readFullState ensures this by testing items[0] before the call.
// On false *p may be half filled and the caller drops it.
bool readPlayer(const Sexpr& entry, FullStatePlayer* p) {
  const Sexpr& id = entry.items[0];
  if (id.items.size() < 3 || !id.items[1].isAtom() ||
      (!id.items[1].is("l") && !id.items[1].is("r"))) {
    return false;
  }
  p->side = id.items[1].text[0];
  long unum = 0;
  if (!id.items[2].toLong(&unum) || unum < 1 || unum > 11) {
    return false;
  }
  p->unum = static_cast<int>(unum);
  std::size_t i = 3;
  // The g is optional, so the type is at index 4 in "(p l 1 g 0)" but at index 3 in "(p l 7 2)".
  if (i < id.items.size() && id.items[i].is("g")) {
    p->goalie = true;
    ++i;
  }
  long type = -1;
  if (i < id.items.size() && id.items[i].toLong(&type)) {
    p->type = static_cast<int>(type);
  }
  double v[6];
  if (!readNumbers(entry.items, 1, 6, v)) {
    return false;
  }
  p->pos = {v[0], v[1]};
  p->vel = {v[2], v[3]};
  p->body = v[4];
  p->neck = v[5];
  // Indexes 1 to 6 held the numbers just read. What follows varies, so items are recognised by
  // form and not by position; the arm's two numbers, for instance, match no branch and are passed
  // over.
  for (std::size_t k = 7; k < entry.items.size(); ++k) {
    const Sexpr& item = entry.items[k];
    if (item.isCall("stamina") && item.items.size() >= 2) {
      double* const fields[] = {&p->stamina, &p->effort, &p->recovery, &p->capacity};
      // Value f sits at f + 1 because item 0 is the word stamina. With three values the list has
      // four items, so the loop ends after f = 2 and capacity keeps its -1.
      for (std::size_t f = 0; f < 4 && f + 1 < item.items.size(); ++f) {
        double s = 0.0;
        if (item.items[f + 1].toDouble(&s)) {
          *fields[f] = s;
        }
      }
    } else if (item.is("k")) {
      p->kicked = true;
    } else if (item.is("t")) {
      p->tackling = true;
    }
  }
  return true;
}

// Time, ball and play mode are required; score and players may be absent. One unreadable player
// entry rejects the whole message, so a true result never hides a dropped player. On false *fs may
// be partly filled.
bool readFullState(const Sexpr& msg, FullState* fs) {
  if (msg.items.size() < 2 || !msg.items[1].toLong(&fs->time)) {
    return false;
  }
  bool have_ball = false;
  for (std::size_t i = 2; i < msg.items.size(); ++i) {
    const Sexpr& item = msg.items[i];
    if (!item.isList() || item.items.empty()) {
      continue;
    }
    if (item.isCall("pmode") && item.items.size() >= 2) {
      fs->pmode = std::string(item.items[1].text);
    } else if (item.isCall("score") && item.items.size() >= 3) {
      long a = 0;
      long b = 0;
      // Both numbers must be readable before either is stored, so the score is never half updated.
      if (item.items[1].toLong(&a) && item.items[2].toLong(&b)) {
        fs->score_own = static_cast<int>(a);
        fs->score_opp = static_cast<int>(b);
      }
    } else if (item.items[0].isCall("b")) {
      // The entry's name is a list of its own, (b), at index 0, so the four numbers start at index
      // 1.
      double v[4];
      if (!readNumbers(item.items, 1, 4, v)) {
        return false;
      }
      fs->ball = {v[0], v[1]};
      fs->ball_vel = {v[2], v[3]};
      have_ball = true;
    } else if (item.items[0].isCall("p")) {
      FullStatePlayer p;
      if (!readPlayer(item, &p)) {
        return false;
      }
      fs->players.push_back(p);
    }
  }
  return have_ball && !fs->pmode.empty();
}

// Only the id is required, since without it the values could not be tied to a type. A value that
// can't be read fails its branch, matches no later name and so leaves the default in place.
bool readPlayerType(const Sexpr& msg, PlayerTypeInfo* info) {
  bool have_id = false;
  for (std::size_t i = 1; i < msg.items.size(); ++i) {
    const Sexpr& item = msg.items[i];
    if (!item.isList() || item.items.size() != 2 || !item.items[0].isAtom()) {
      continue;
    }
    const std::string_view name = item.items[0].text;
    long id = -1;
    double v = 0.0;
    if (name == "id" && item.items[1].toLong(&id) && id >= 0) {
      info->id = static_cast<int>(id);
      have_id = true;
    } else if (name == "kickable_margin" && item.items[1].toDouble(&v)) {
      info->kickable_margin = v;
    } else if (name == "inertia_moment" && item.items[1].toDouble(&v)) {
      info->inertia_moment = v;
    } else if (name == "catchable_area_l_stretch" && item.items[1].toDouble(&v)) {
      info->catchable_area_l_stretch = v;
    } else if (name == "stamina_inc_max" && item.items[1].toDouble(&v)) {
      info->stamina_inc_max = v;
    } else if (name == "extra_stamina" && item.items[1].toDouble(&v)) {
      info->extra_stamina = v;
    } else if (name == "effort_max" && item.items[1].toDouble(&v)) {
      info->effort_max = v;
    } else if (name == "effort_min" && item.items[1].toDouble(&v)) {
      info->effort_min = v;
    }
  }
  return have_id;
}

// Reads the values of ServerParamInfo; true when at least one of them is there.
bool readServerParam(const Sexpr& msg, ServerParamInfo* info) {
  struct Real {
    std::string_view name;
    double* field;
  };
  // Each row ties a parameter name to the field it fills, through a pointer into *info.
  const Real reals[] = {
      {"stamina_max", &info->stamina_max},       {"stamina_capacity", &info->stamina_capacity},
      {"recover_init", &info->recover_init},     {"recover_dec_thr", &info->recover_dec_thr},
      {"recover_dec", &info->recover_dec},       {"recover_min", &info->recover_min},
      {"effort_dec_thr", &info->effort_dec_thr}, {"effort_inc_thr", &info->effort_inc_thr}};
  struct Whole {
    std::string_view name;
    int* field;
  };
  const Whole wholes[] = {{"half_time", &info->half_time},
                          {"simulator_step", &info->simulator_step},
                          {"nr_normal_halfs", &info->nr_normal_halfs},
                          {"say_msg_size", &info->say_msg_size}};
  bool any = false;
  for (std::size_t i = 1; i < msg.items.size(); ++i) {
    const Sexpr& item = msg.items[i];
    if (!item.isList() || item.items.size() != 2 || !item.items[0].isAtom()) {
      continue;
    }
    const std::string_view name = item.items[0].text;
    for (const Real& r : reals) {
      double v = 0.0;
      if (name == r.name && item.items[1].toDouble(&v)) {
        *r.field = v;
        any = true;
      }
    }
    for (const Whole& w : wholes) {
      long v = 0;
      // The bound keeps the cast to int lossless. A number outside it is treated as not announced:
      // the field keeps its default and `any` is not set.
      if (name == w.name && item.items[1].toLong(&v) && v >= -1000000 && v <= 1000000) {
        *w.field = static_cast<int>(v);
        any = true;
      }
    }
  }
  return any;
}

}  // namespace

long ServerParamInfo::normalTimeCycles() const {
  if (half_time <= 0 || simulator_step <= 0 || nr_normal_halfs <= 0) {
    return 0;
  }
  const long half = static_cast<long>(half_time * 1000.0 / simulator_step + 0.5);
  return half * nr_normal_halfs;
}

// The result is a view into the caller's buffer and is valid only as long as that is. Text made up
// of nothing but these characters comes back empty.
std::string_view trimMessage(std::string_view text) {
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == ' ' ||
                           text.back() == '\r' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

ServerMessage readServerMessage(std::string_view text) {
  ServerMessage m;
  text = trimMessage(text);
  const std::string_view head = messageHead(text);
  if (head.empty()) {
    return m;
  }
  // A see message stays OTHER even when its time was read, so a set time does not mean that the
  // kind is known.
  if (head == "see" || head == "see_global" || head == "sense_body") {
    if (timeAfterHead(text, head, &m.time)) {
      m.kind = head == "see"          ? ServerMessage::OTHER
               : head == "see_global" ? ServerMessage::SEE_GLOBAL
                                      : ServerMessage::SENSE_BODY;
    }
    return m;
  }
  if (head == "player_param") {
    return m;
  }
  Sexpr msg;
  if (!parseSexpr(text, &msg) || !msg.isList() || msg.items.empty()) {
    return m;
  }
  const std::vector<Sexpr>& it = msg.items;
  if (head == "think" && it.size() == 1) {
    m.kind = ServerMessage::THINK;
  } else if (head == "fullstate") {
    if (readFullState(msg, &m.full)) {
      m.kind = ServerMessage::FULLSTATE;
      m.time = m.full.time;
    }
  } else if (head == "init" && it.size() >= 3 && (it[1].is("l") || it[1].is("r"))) {
    // (init l 3 before_kick_off) to a player, (init l ok) to a coach.
    long unum = 0;
    if (it.size() == 4 && it[2].toLong(&unum) && unum >= 1 && unum <= 11 && it[3].isAtom()) {
      m.kind = ServerMessage::INIT;
      m.unum = static_cast<int>(unum);
      m.word = std::string(it[3].text);
    } else if (it.size() == 3 && it[2].is("ok")) {
      m.kind = ServerMessage::INIT;
      m.word = "ok";
    }
    // The side is stored even if neither form above matched and the kind is still OTHER.
    m.side = it[1].text[0];
  } else if (head == "hear" && it.size() == 4 && it[2].is("referee") && it[3].isAtom()) {
    if (it[1].toLong(&m.time)) {
      m.kind = ServerMessage::REFEREE;
      m.word = std::string(it[3].text);
    }
  } else if (head == "change_player_type" && (it.size() == 2 || it.size() == 3)) {
    long unum = 0;
    long type = -1;
    // The two-item form skips the type check and leaves `type` at -1, which marks an opponent's
    // change.
    if (it[1].toLong(&unum) && unum >= 1 && unum <= 11 &&
        (it.size() == 2 || (it[2].toLong(&type) && type >= 0))) {
      m.kind = ServerMessage::TYPE_NOTICE;
      m.unum = static_cast<int>(unum);
      m.type = static_cast<int>(type);
    }
  } else if (head == "server_param") {
    if (readServerParam(msg, &m.server_param)) {
      m.kind = ServerMessage::SERVER_PARAM;
    }
  } else if (head == "player_type") {
    if (readPlayerType(msg, &m.player_type)) {
      m.kind = ServerMessage::PLAYER_TYPE;
    }
  } else if (head == "ok") {
    m.kind = ServerMessage::OK;
    m.text = std::string(text);
  } else if ((head == "warning" || head == "error") && it.size() >= 2) {
    m.kind = head == "warning" ? ServerMessage::WARNING : ServerMessage::ERROR;
    m.word = std::string(it[1].text);
    m.text = std::string(text);
  }
  // readFullState writes straight into m.full, so a message rejected halfway would otherwise hand
  // its leftover players or score to the caller.
  if (m.kind == ServerMessage::OTHER) {
    m.full = FullState();
  }
  return m;
}

}  // namespace practice_team
