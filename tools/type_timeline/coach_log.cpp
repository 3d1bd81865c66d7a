/*
 * Reads the log in one pass and sorts each message by its opening words into the fields of a
 * CoachLog. The pass carries a current cycle, set by see_global and hear lines, which dates the
 * change notices, since these bear no time of their own. Team names come from the team_names reply
 * when it gives both, and until then from the player names in see_global lines. Lines of other
 * kinds are skipped, and the one thing the log must hold is an init reply that tells our side.
 */
#include "tools/type_timeline/coach_log.h"

#include <algorithm>

#include "tools/game_log/log_file.h"
#include "tools/game_log/text_cursor.h"

namespace type_timeline {

using game_log::TextCursor;

namespace {

// The protocol version a server_param message was written for: positional at 7; named from 8
// on, with more parameters at later versions (rcssserver 19.0.0 writes 137 at 8, 182 at 13 and
// 187 at 14; with the message's own parenthesis 138, 183 and 188).
int versionOfServerParam(std::string_view line) {
  TextCursor c(line);
  if (!c.consume("(server_param ")) {
    return 0;
  }
  if (c.peek() != '(') {
    return 7;
  }
  // Each named parameter opens one parenthesis, so the count grows with the version. The
  // thresholds are tested from the highest down: 185 groups fail 188, pass 183 and give 13, while
  // 150 give 8.
  const long groups = std::count(line.begin(), line.end(), '(');
  if (groups >= 188) {
    return 14;
  }
  if (groups >= 183) {
    return 13;
  }
  return 8;
}

// Team names in the order the server lists players in a see_global: left team first.
void teamsOfSeeGlobal(std::string_view line, CoachLog* log) {
  static constexpr std::string_view PLAYER = "((p \"";
  std::vector<std::string> names;
  for (std::size_t at = line.find(PLAYER); at != std::string_view::npos;
       at = line.find(PLAYER, at + 1)) {
    const std::size_t begin = at + PLAYER.size();
    const std::size_t end = line.find('"', begin);
    if (end == std::string_view::npos) {
      break;
    }
    const std::string name(line.substr(begin, end - begin));
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  // Nothing is stored unless exactly two different names were seen: a line that shows players of
  // one team would not tell which side it is on, and the caller then tries the next see_global.
  if (names.size() == 2) {
    log->team_left = names[0];
    log->team_right = names[1];
  }
}

void readTeamNames(std::string_view line, CoachLog* log) {
  // (ok team_names (team l NAME) (team r NAME))
  TextCursor c(line);
  if (!c.consume("(ok team_names")) {
    return;
  }
  for (;;) {
    c.skipSpaces();
    if (!c.consume("(team ")) {
      return;
    }
    game_log::Side side;
    const std::string_view side_word = c.readUntil(" ");
    c.skipSpaces();
    const std::string_view name = c.readUntil(")");
    if (!c.consume(")") || !game_log::parseSide(side_word, &side)) {
      return;
    }
    (side == game_log::Side::LEFT ? log->team_left : log->team_right) = std::string(name);
  }
}

}  // namespace

bool readCoachLog(std::istream& in, CoachLog* log, std::string* error) {
  *log = CoachLog();
  // rcssserver starts every match before the kick-off; the coach is not told so.
  log->play_modes.push_back(game_log::PlayModeChange{0, "before_kick_off"});
  bool names_from_reply = false;
  int cycle = 0;
  std::string line;
  while (std::getline(in, line)) {
    TextCursor c(line);
    if (c.consume("(see_global ") || c.consume("(hear ")) {
      int t = 0;
      if (c.readInt(&t)) {
        cycle = t;
        log->last_cycle = std::max(log->last_cycle, t);
      }
      c.skipSpaces();
      if (c.consume("referee ")) {
        const std::string word(c.readUntil(")"));
        if (!word.empty()) {
          log->play_modes.push_back(game_log::PlayModeChange{cycle, word});
        }
      } else if (!names_from_reply && line.compare(0, 12, "(see_global ") == 0 &&
                 log->team_right.empty()) {
        teamsOfSeeGlobal(line, log);
      }
    } else if (c.consume("(change_player_type ")) {
      int unum = 0;
      // The closing parenthesis right after the number is required: "(change_player_type 7)" is
      // kept as a notice, "(change_player_type 7 3)" is not.
      if (c.readInt(&unum) && c.consume(")")) {
        log->opponent_notices.push_back(ChangeNotice{cycle, unum});
      }
    } else if (c.consume("(init ")) {
      const std::string_view side_word = c.readUntil(" ");
      if (c.consume(" ok)") && game_log::parseSide(side_word, &log->our_side)) {
        log->side_known = true;
      }
    } else if (line.compare(0, 14, "(server_param ") == 0) {
      log->version = versionOfServerParam(line);
    } else if (line.compare(0, 14, "(ok team_names") == 0) {
      readTeamNames(line, log);
      // Set when both names are known after the reply; from then on see_global lines no longer
      // touch them.
      names_from_reply = !log->team_left.empty() && !log->team_right.empty();
    }
  }
  if (!log->side_known) {
    *error = "no (init l ok) or (init r ok) in the coach log";
    return false;
  }
  return true;
}

bool readCoachLogFile(const std::string& path, CoachLog* log, std::string* error) {
  return game_log::readFileWith(path, readCoachLog, log, error);
}

}  // namespace type_timeline
