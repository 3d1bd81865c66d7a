#include "lumo/world/global_visual_sensor.h"

#include <cmath>
#include <cstring>
#include <iostream>

#include "lumo/param/scan_cursor.h"

namespace lumo {

namespace {

constexpr std::size_t MAX_NAME_TOKEN = 31;

// Writes one error line: the file name, the reporting line, the error text and the rest of
// the message from the faulty entry on.
void reportError(int line, const char* what, std::string_view rest) {
  std::cerr << "global_visual_sensor " << line << what << rest << ']' << std::endl;
}

// Finds the side of a player from its team name token: the first team named in a message is
// taken as the left one, the second as the right one, a third is not accepted.
SideID resolveSide(std::string_view name, std::string_view* first, std::string_view* second) {
  if (name == *first) {
    return LEFT;
  }
  if (name == *second) {
    return RIGHT;
  }
  if (first->empty()) {
    *first = name;
    return LEFT;
  }
  if (second->empty()) {
    *second = name;
    return RIGHT;
  }
  return NEUTRAL;
}

bool isTokenEnd(char c) { return c == ' ' || c == ')'; }

}  // namespace

GlobalVisualSensor::GlobalVisualSensor()
    : M_time(-1, 0), M_ball_pos(0.0, 0.0), M_ball_vel(0.0, 0.0) {
  M_players.reserve(22);
  M_next_players.reserve(22);
}

bool GlobalVisualSensor::parse(const char* msg, double version, const GameTime& time) {
  const bool ok = version >= 7.0 ? parseV7(msg) : parseV6(msg);
  if (ok) {
    M_time = time;
  }
  return ok;
}

bool GlobalVisualSensor::parseV7(const char* msg) { return parseImpl(msg, true); }

bool GlobalVisualSensor::parseV6(const char* msg) { return parseImpl(msg, false); }

bool GlobalVisualSensor::parseImpl(const char* msg, bool v7) {
  M_next_players.clear();
  const char* const end = msg + std::strlen(msg);
  ScanCursor cur(msg, end);

  // The opening word and the time were read by the caller. The two goal entries that follow
  // are skipped: from the first blank, over four closing parentheses.
  cur.skipTo(' ');
  for (int i = 0; i < 4 && cur.skipTo(')'); ++i) {
    cur.setPos(cur.pos() + 1);
  }

  // " ((b) %lf %lf %lf %lf) %n "
  const char* const ball_entry = cur.pos();
  double ball[4];
  int n_ball = 0;
  cur.skipSpace();
  if (cur.literal(v7 ? "((b)" : "((ball)")) {
    while (n_ball < 4 && cur.readDouble(&ball[n_ball])) {
      ++n_ball;
    }
  }
  if (n_ball != 4) {
    reportError(__LINE__, "***ERROR*** invalide message(2) ", ScanCursor(ball_entry, end).rest());
    return false;
  }
  if (cur.literal(")")) {
    cur.skipSpace();
  } else {
    // The scan read the numbers but stopped before its position mark.
    cur.setPos(ball_entry);
  }

  std::string_view first_name;
  std::string_view second_name;

  while (!cur.atEnd()) {
    if (cur.peek() != '(' && !cur.skipTo('(')) {
      break;
    }

    GlobalPlayerObject player;

    // " ((p %31[^ ] %d %n "  (protocol 6: " ((player %31[^ ] %d %n ")
    const char* const head = cur.pos();
    std::string_view name;
    int unum = 0;
    cur.skipSpace();
    bool head_ok = cur.literal(v7 ? "((p" : "((player");
    if (head_ok) {
      cur.skipSpace();
      head_ok = cur.readNonBlank(MAX_NAME_TOKEN, &name) && (cur.skipSpace(), cur.readInt(&unum));
    }
    if (!head_ok) {
      reportError(__LINE__, "***ERROR*** invalide message(3) [", ScanCursor(head, end).rest());
      return false;
    }

    const SideID side = resolveSide(name, &first_name, &second_name);
    if (side == NEUTRAL) {
      reportError(__LINE__, "***ERROR*** invalide message(4) [", ScanCursor(head, end).rest());
      return false;
    }

    cur.skipSpace();
    if (cur.peek() == 'g') {
      player.M_goalie = true;
      player.M_type_id = 0;
    }
    player.M_side = side;
    player.M_unum = unum;

    // The rest of the head, up to and including its closing parenthesis.
    const char* const after_head = cur.pos();
    if (!cur.skipTo(')')) {
      reportError(__LINE__, "***ERROR*** invalide message(5) [",
                  ScanCursor(after_head, end).rest());
      return false;
    }
    cur.setPos(cur.pos() + 1);

    // " %lf %lf %lf %lf %lf %lf %n "
    const char* const numbers = cur.pos();
    double v[6];
    int n_values = 0;
    while (n_values < 6 && cur.readDouble(&v[n_values])) {
      ++n_values;
    }
    if (n_values != 6) {
      reportError(__LINE__, "***ERROR*** invalide message(5) [", ScanCursor(numbers, end).rest());
      return false;
    }
    cur.skipSpace();
    player.M_pos.assign(v[0], v[1]);
    player.M_vel.assign(v[2], v[3]);
    player.M_body = AngleDeg(v[4]);
    player.M_face = AngleDeg(v[4] + v[5]);

    if (v7) {
      readTokens(&cur, &player);
    }

    M_next_players.push_back(player);

    // Over the closing parentheses of the entry (and of the message after the last one).
    if (!cur.skipTo(')')) {
      break;
    }
    while (cur.peek() == ')') {
      cur.setPos(cur.pos() + 1);
    }
  }

  // The whole message is good: it becomes the view.
  M_ball_pos.assign(ball[0], ball[1]);
  M_ball_vel.assign(ball[2], ball[3]);
  M_players.swap(M_next_players);

  if (v7) {
    // Names once learnt stay; the quotes of the tokens are dropped.
    if (M_team_name_left.empty() && first_name.size() > 2) {
      M_team_name_left.assign(first_name.substr(1, first_name.size() - 2));
    }
    if (M_team_name_right.empty() && second_name.size() > 2) {
      M_team_name_right.assign(second_name.substr(1, second_name.size() - 2));
    }
  } else {
    if (!first_name.empty()) {
      M_team_name_left.assign(first_name);
    }
    if (!second_name.empty()) {
      M_team_name_right.assign(second_name);
    }
  }
  return true;
}

// Reads the optional tokens after the six numbers of a player entry, up to its closing
// parenthesis: a pointing direction and the k, t, f, y, r flags. An unreadable or infinite
// number ends the tokens.
void GlobalVisualSensor::readTokens(ScanCursor* cur, GlobalPlayerObject* player) {
  while (!cur->atEnd() && cur->peek() != ')') {
    while (cur->peek() == ' ') {
      cur->setPos(cur->pos() + 1);
    }
    if (cur->atEnd() || cur->peek() == ')') {
      return;
    }
    switch (cur->peek()) {
      case 'k':
        player->M_kicked = true;
        break;
      case 't':
        player->M_tackle_count = 1;
        break;
      case 'f':
        player->M_foul_count = 1;
        break;
      case 'y':
        player->M_card = GlobalPlayerObject::YELLOW;
        break;
      case 'r':
        player->M_card = GlobalPlayerObject::RED;
        break;
      default: {
        ScanCursor number(cur->pos(), cur->end());
        double dir = 0.0;
        if (!number.readDouble(&dir) || !std::isfinite(dir)) {
          return;
        }
        player->M_pointto_count = 1;
        player->M_pointto_dir = AngleDeg(dir);
        break;
      }
    }
    while (!cur->atEnd() && !isTokenEnd(cur->peek())) {
      cur->setPos(cur->pos() + 1);
    }
  }
}

std::ostream& GlobalVisualSensor::print(std::ostream& os) const {
  os << "Coach Visual " << '[' << M_time.cycle() << ", " << M_time.stopped() << ']'
     << " ball: " << '(' << M_ball_pos.x << ", " << M_ball_pos.y << ')' << '(' << M_ball_vel.x
     << ", " << M_ball_vel.y << ')' << '\n';
  for (const GlobalPlayerObject& p : M_players) {
    p.print(os) << '\n';
  }
  os.flush();
  return os;
}

}  // namespace lumo
