/*
 * Turns a text log stream into records, one for each stamped line. readTextLog takes the stamp off
 * first, then classifyText sorts the remaining text by its prefix and passes a client's name to
 * classifyClient. Text that fits no known form is kept whole as OTHER, so readTextLog fails only
 * when a line without a stamp comes before the first record.
 */
#include "tools/game_log/rcl_reader.h"

#include "tools/game_log/log_file.h"
#include "tools/game_log/text_cursor.h"

namespace game_log {

const char* clientKindName(ClientKind kind) {
  switch (kind) {
    case ClientKind::PLAYER:
      return "player";
    case ClientKind::ONLINE_COACH:
      return "online_coach";
    case ClientKind::TRAINER:
      return "trainer";
    case ClientKind::REFEREE:
      return "referee";
    case ClientKind::OTHER:
      break;
  }
  return "other";
}

namespace {

// Fills kind, team and unum from the client's name in "Recv NAME: ".
void classifyClient(std::string_view name, TextLogRecord* r) {
  static constexpr std::string_view COACH_SUFFIX = "_Coach";
  if (name == "Coach") {
    r->kind = ClientKind::TRAINER;
    return;
  }
  // The strict size test keeps a bare "_Coach", whose team would be empty, out of this branch.
  if (name.size() > COACH_SUFFIX.size() &&
      name.substr(name.size() - COACH_SUFFIX.size()) == COACH_SUFFIX) {
    r->kind = ClientKind::ONLINE_COACH;
    r->team = std::string(name.substr(0, name.size() - COACH_SUFFIX.size()));
    return;
  }
  // Team names may hold underscores themselves: the number follows the last one.
  const std::size_t cut = name.rfind('_');
  // "A_B_11" gives team "A_B" and number 11, while "A_3x" and "A_0" fail the tests below and end
  // as OTHER.
  if (cut != std::string_view::npos && cut > 0) {
    TextCursor c(name.substr(cut + 1));
    int unum = 0;
    if (c.readInt(&unum) && c.atEnd() && unum > 0) {
      r->kind = ClientKind::PLAYER;
      r->team = std::string(name.substr(0, cut));
      r->unum = unum;
      return;
    }
  }
  r->kind = ClientKind::OTHER;
}

// Reads "T,S<TAB>" off the front; false when the line has no time stamp.
bool readStamp(TextCursor& c, TextLogRecord* r) {
  // Parsing runs on a copy, so a partial stamp leaves the caller's cursor where it was. The
  // record's cycle may be overwritten even then; readTextLog drops that record.
  TextCursor probe = c;
  if (!probe.readInt(&r->cycle) || !probe.consume(",") || !probe.readInt(&r->stopped) ||
      !probe.consume("\t")) {
    return false;
  }
  c = probe;
  return true;
}

void classifyText(std::string_view text, TextLogRecord* r) {
  TextCursor c(text);
  if (c.consume("Recv ")) {
    // The first ": " ends the name; later ones belong to the message.
    const std::size_t colon = c.rest().find(": ");
    if (colon != std::string_view::npos) {
      classifyClient(c.rest().substr(0, colon), r);
      if (r->kind != ClientKind::OTHER) {
        r->text = std::string(c.rest().substr(colon + 2));
        return;
      }
    }
  } else if (c.consume("(referee ") && !text.empty() && text.back() == ')') {
    r->kind = ClientKind::REFEREE;
    r->text = std::string(c.rest().substr(0, c.rest().size() - 1));
    return;
  }
  r->kind = ClientKind::OTHER;
  r->team.clear();
  r->unum = 0;
  // Copies from `text` rather than the cursor, which may already have moved past "Recv ".
  r->text = std::string(text);
}

}  // namespace

bool readTextLog(std::istream& in, std::vector<TextLogRecord>* records, std::string* error) {
  records->clear();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    TextCursor c(line);
    TextLogRecord r;
    if (!readStamp(c, &r)) {
      // With a record to attach to, an unstamped line is a continuation, even a blank one.
      if (records->empty()) {
        *error = "line " + std::to_string(number) + ": no time stamp";
        return false;
      }
      records->back().text += '\n';
      records->back().text += line;
      continue;
    }
    classifyText(c.rest(), &r);
    records->push_back(std::move(r));
  }
  return true;
}

bool readTextLogFile(const std::string& path, std::vector<TextLogRecord>* records,
                     std::string* error) {
  return readFileWith(path, readTextLog, records, error);
}

}  // namespace game_log
