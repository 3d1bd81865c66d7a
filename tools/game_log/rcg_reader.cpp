/*
 * Turns a text game log into a GameLog, line by line, and derives logo tiles and player types from
 * the result. readGameLog checks the header, then picks a parser by each line's leading word; the
 * line parsers walk a TextCursor from left to right and give up at the first mismatch, which
 * readGameLog reports with the line number. The functions after it work only on a filled GameLog:
 * walkTypes compares the frames in log order and feeds both the timeline and the list of changes.
 */
#include "tools/game_log/rcg_reader.h"

#include <algorithm>

#include "tools/game_log/log_file.h"
#include "tools/game_log/text_cursor.h"

namespace game_log {

namespace {

bool parsePlayer(TextCursor& c, ShowPlayer* p) {
  // "((l 3) TYPE STATE x y vx vy body neck" and the rest of the group.
  std::string_view side_word;
  if (!c.consume("((")) {
    return false;
  }
  side_word = c.readUntil(" ");
  c.skipSpaces();
  if (!parseSide(side_word, &p->side) || !c.readInt(&p->unum) || !c.consume(")")) {
    return false;
  }
  c.skipSpaces();
  if (!c.readInt(&p->type)) {
    return false;
  }
  c.skipSpaces();
  if (!c.readShowbaseHex(&p->state)) {
    return false;
  }
  // The pointers stand in the order the numbers have in the line, so reordering them would
  // silently swap fields.
  double* values[] = {&p->x, &p->y, &p->vx, &p->vy, &p->body, &p->neck};
  for (double* v : values) {
    c.skipSpaces();
    if (!c.readDouble(v)) {
      return false;
    }
  }
  // The pointing target and the groups (v ..) (s ..) (f ..) (c ..) until the closing ')'; the
  // stamina group "(s STAMINA EFFORT RECOVERY [CAPACITY])" is read.
  int depth = 1;
  // Depth 1 is the player's own group, whose opening parenthesis was consumed at the start. For
  // "(s 8000 1 1 130600))" the depth goes to 2, three numbers are read, the fourth is skipped, and
  // the two closing parentheses bring it to 1 and then 0.
  while (!c.atEnd() && depth > 0) {
    // The depth test keeps an "(s " nested inside another group from being taken for the stamina.
    if (depth == 1 && c.consume("(s ")) {
      double* values[] = {&p->stamina, &p->effort, &p->recovery};
      for (double* v : values) {
        c.skipSpaces();
        if (!c.readDouble(v)) {
          return false;
        }
      }
      p->has_stamina = true;
      ++depth;
      continue;
    }
    const char ch = c.peek();
    c.advance();
    if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      --depth;
    }
  }
  // A line that ends inside the player's group leaves depth above 0 and is refused.
  return depth == 0;
}

bool parseBall(TextCursor& c, ShowFrame* frame) {
  if (!c.consume("((b)")) {
    return false;
  }
  double* values[] = {&frame->ball_x, &frame->ball_y, &frame->ball_vx, &frame->ball_vy};
  for (double* v : values) {
    c.skipSpaces();
    if (!c.readDouble(v)) {
      return false;
    }
  }
  c.skipSpaces();
  return c.consume(")");
}

bool parsePlayMode(const std::string& line, PlayModeChange* change) {
  TextCursor c(line);
  if (!c.consume("(playmode ") || !c.readInt(&change->cycle)) {
    return false;
  }
  c.skipSpaces();
  change->mode = std::string(c.readUntil(") "));
  return !change->mode.empty() && c.consume(")");
}

bool parseTeamLine(const std::string& line, ScoreLine* score) {
  TextCursor c(line);
  if (!c.consume("(team ") || !c.readInt(&score->cycle)) {
    return false;
  }
  c.skipSpaces();
  score->team_left = std::string(c.readUntil(" )"));
  c.skipSpaces();
  score->team_right = std::string(c.readUntil(" )"));
  c.skipSpaces();
  if (!c.readInt(&score->score_left)) {
    return false;
  }
  c.skipSpaces();
  if (!c.readInt(&score->score_right)) {
    return false;
  }
  // Penalty figures may follow; the line must still be closed.
  if (score->team_left == "null") {
    score->team_left.clear();
  }
  if (score->team_right == "null") {
    score->team_right.clear();
  }
  // Any closing parenthesis after the scores is enough, so penalty figures are accepted without
  // being read.
  return c.rest().find(')') != std::string_view::npos;
}

bool parseMessage(const std::string& line, MessageLine* message) {
  TextCursor c(line);
  if (!c.consume("(msg ") || !c.readInt(&message->cycle)) {
    return false;
  }
  c.skipSpaces();
  if (!c.readInt(&message->board)) {
    return false;
  }
  c.skipSpaces();
  // Taken before the opening quote is consumed, so index 0 is that quote. For "ab" in quotes
  // followed by the parenthesis, last is 3 and the text is the 2 characters from index 1.
  const std::string_view rest = c.rest();
  const std::size_t last = rest.rfind('"');
  // The test for npos must precede substr, which would throw on it. A last quote at 0 means that
  // there is no closing quote; anything other than one parenthesis after the last quote also
  // fails.
  if (!c.consume("\"") || last == 0 || last == std::string_view::npos ||
      rest.substr(last) != "\")") {
    return false;
  }
  message->text = std::string(rest.substr(1, last - 1));
  return true;
}

}  // namespace

ParamLine parseParamLine(const std::string& line) {
  ParamLine params;
  // The search starts at 1 to pass over the parenthesis of the line itself. In "(player_type (id
  // 3))" at is 13, space 16 and close 18, which gives the name "id" and the value "3".
  std::size_t at = line.find('(', 1);
  while (at != std::string::npos) {
    const std::size_t space = line.find(' ', at);
    const std::size_t close = line.find(')', at);
    // A group without a value ends the reading; the pairs found so far are still returned.
    if (space == std::string::npos || close == std::string::npos || space > close) {
      break;
    }
    std::string value = line.substr(space + 1, close - space - 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // A name that occurs twice keeps its last value.
    params[line.substr(at + 1, space - at - 1)] = value;
    at = line.find('(', close);
  }
  return params;
}

double paramNumber(const ParamLine& params, const std::string& name, double fallback) {
  const auto it = params.find(name);
  if (it == params.end()) {
    return fallback;
  }
  double v = 0.0;
  TextCursor c(it->second);
  // The number must fill the whole value: text left behind it yields the fallback, not the leading
  // part.
  return c.readDouble(&v) && c.atEnd() ? v : fallback;
}

bool parseShowLine(const std::string& line, ShowFrame* frame) {
  TextCursor c(line);
  if (!c.consume("(show ") || !c.readInt(&frame->cycle)) {
    return false;
  }
  frame->repeat = 0;
  frame->players.clear();
  for (;;) {
    c.skipSpaces();
    if (c.consume(")")) {
      return true;
    }
    // The ball has to be tested before the players, because its group starts with "((" too.
    if (c.rest().substr(0, 4) == "((b)") {
      if (!parseBall(c, frame)) {
        return false;
      }
    } else if (c.rest().substr(0, 2) == "((") {
      ShowPlayer p;
      if (!parsePlayer(c, &p)) {
        return false;
      }
      frame->players.push_back(p);
    } else if (!c.skipGroup()) {
      return false;
    }
  }
}

// The log is reset first, so nothing of an earlier read survives. On failure it keeps the lines
// read before the bad one; callers must go by the return value.
bool readGameLog(std::istream& in, GameLog* log, std::string* error) {
  *log = GameLog();
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  if (!std::getline(in, line)) {
    number = 1;
    return fail("empty game log");
  }
  ++number;
  if (line == "ULG5") {
    log->version = 5;
  } else if (line == "ULG4") {
    log->version = 4;
  } else {
    return fail("not a text game log of version 4 or 5");
  }
  while (std::getline(in, line)) {
    ++number;
    if (line.compare(0, 6, "(show ") == 0) {
      ShowFrame frame;
      if (!parseShowLine(line, &frame)) {
        return fail("malformed show line");
      }
      // Only the previous show line is compared, so three lines in a row for cycle 100 get repeat
      // 0, 1 and 2. This must happen before the frame is moved into the list.
      if (!log->shows.empty() && log->shows.back().cycle == frame.cycle) {
        frame.repeat = log->shows.back().repeat + 1;
      }
      log->shows.push_back(std::move(frame));
    } else if (line.compare(0, 10, "(playmode ") == 0) {
      PlayModeChange change;
      if (!parsePlayMode(line, &change)) {
        return fail("malformed playmode line");
      }
      log->play_modes.push_back(change);
    } else if (line.compare(0, 5, "(msg ") == 0) {
      MessageLine message;
      if (!parseMessage(line, &message)) {
        return fail("malformed msg line");
      }
      log->messages.push_back(std::move(message));
    } else if (line.compare(0, 14, "(server_param ") == 0) {
      log->server_param = parseParamLine(line);
    } else if (line.compare(0, 14, "(player_param ") == 0) {
      log->player_param = parseParamLine(line);
    } else if (line.compare(0, 13, "(player_type ") == 0) {
      log->player_types.push_back(parseParamLine(line));
    } else if (line.compare(0, 6, "(team ") == 0) {
      ScoreLine score;
      if (!parseTeamLine(line, &score)) {
        return fail("malformed team line");
      }
      // Each team line overwrites the names, while scores keeps the whole sequence.
      log->team_left = score.team_left;
      log->team_right = score.team_right;
      log->scores.push_back(score);
    }
  }
  return true;
}

bool readGameLogFile(const std::string& path, GameLog* log, std::string* error) {
  return readFileWith(path, readGameLog, log, error);
}

std::vector<std::pair<int, int>> teamGraphicTiles(const GameLog& log, Side side) {
  const std::string head = std::string("(team_graphic_") + sideChar(side) + " (";
  std::vector<std::pair<int, int>> tiles;
  for (const MessageLine& m : log.messages) {
    TextCursor c(m.text);
    std::pair<int, int> tile;
    // Messages that do not start with this side's head and two integers are passed over, not
    // treated as errors, since other texts share the list.
    if (!c.consume(head) || !c.readInt(&tile.first) || !c.consume(" ") ||
        !c.readInt(&tile.second)) {
      continue;
    }
    if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) {
      tiles.push_back(tile);
    }
  }
  return tiles;
}

std::vector<int> frameTypes(const ShowFrame& frame) {
  std::vector<int> types(PLAYER_COUNT, -1);
  for (const ShowPlayer& p : frame.players) {
    const int index = playerIndex(p.side, p.unum);
    // A player with a number outside 1 to 11 has index -1 and is left out, which keeps the write
    // within the 22 entries.
    if (index >= 0) {
      types[static_cast<std::size_t>(index)] = p.type;
    }
  }
  return types;
}

namespace {

// Calls `emit(frame, side, unum, type, first)` for every player of the first frame and for each
// change of type from one frame to the next.
template <typename Emit>
void walkTypes(const GameLog& log, Emit emit) {
  std::vector<int> previous(PLAYER_COUNT, -1);
  bool first = true;
  for (const ShowFrame& frame : log.shows) {
    const std::vector<int> types = frameTypes(frame);
    for (int i = 0; i < PLAYER_COUNT; ++i) {
      const int type = types[static_cast<std::size_t>(i)];
      // A player missing from a frame keeps the previous type. Coming back with the same type
      // therefore emits nothing, and coming back with another one counts as a change.
      if (type < 0 || type == previous[static_cast<std::size_t>(i)]) {
        continue;
      }
      const Side side = i < TEAM_SIZE ? Side::LEFT : Side::RIGHT;
      // Undoes playerIndex: index 14 is on the right side with number 14 % 11 + 1 = 4. A player
      // first seen in a later frame is also marked as first, since there is no earlier type to
      // change from.
      emit(frame, side, i % TEAM_SIZE + 1, type,
           first || previous[static_cast<std::size_t>(i)] < 0);
      previous[static_cast<std::size_t>(i)] = type;
    }
    first = false;
  }
}

}  // namespace

TypeTimeline typeTimelineOf(const GameLog& log) {
  TypeTimeline timeline;
  // First appearances are added as well as changes, so a player's entries begin with the type
  // first seen.
  walkTypes(log, [&](const ShowFrame& f, Side side, int unum, int type, bool) {
    timeline.add(side, unum, f.cycle, type);
  });
  // back() on an empty list is undefined, so a log without show lines leaves the last cycle unset.
  if (!log.shows.empty()) {
    timeline.setLastCycle(log.shows.back().cycle);
  }
  return timeline;
}

std::vector<TypeChange> typeChangesOf(const GameLog& log) {
  std::vector<TypeChange> changes;
  walkTypes(log, [&](const ShowFrame& f, Side side, int unum, int type, bool first) {
    // Skipping first appearances leaves real changes only: types 0, 0, 3 in consecutive frames
    // give one entry, stamped with the third frame's cycle and repeat.
    if (!first) {
      changes.push_back(TypeChange{f.cycle, f.repeat, side, unum, type});
    }
  });
  return changes;
}

}  // namespace game_log
