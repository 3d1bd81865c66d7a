// Reader of the simulator's text game log (.rcg, "ULG4" and "ULG5"): team names and scores,
// the play mode changes and, from every show line, the ball and each player's side, number,
// type, state word, position, velocity and angles.
//
// Facts of rcssserver 19.0.0 the reader relies on (game_log_version=5):
// - the header "ULG5", then (server_param ...), (player_param ...) and one (player_type ...)
//   per type; then, per step, "(playmode T mode)" when the mode changed, "(team T L R sl sr)"
//   when a name or the score changed, and "(show T (...))";
// - no show line is written while the mode is before_kick_off: none for cycle 0 before the
//   kick-off, none for the half-time break (the cycle where half_time is called may be missing);
// - while the clock stands in play (after a goal, offside, fouls, free_kick_fault, back_pass,
//   catch_fault) every step writes another show line with the same cycle;
// - a player is "((l 3) TYPE STATE x y vx vy body neck [px py] (v ...) (s ...) [(f ...)] ...)"
//   where STATE is printed with std::showbase ("0" for a player not connected, else "0x..");
//   its group "(s STAMINA EFFORT RECOVERY CAPACITY)" (no CAPACITY before version 5);
// - "(msg T B "TEXT")" lines carry the logo tiles the coaches uploaded
//   ("(team_graphic_l (X Y "8 8 2 1" ...))", unescaped quotes inside) and the final result;
//   TEXT is taken as everything between the first and the last quote.
#ifndef TOOLS_GAME_LOG_RCG_READER_H
#define TOOLS_GAME_LOG_RCG_READER_H

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/game_log/game_log_types.h"
#include "tools/game_log/type_timeline.h"

namespace game_log {

// One player in one show line. Copyable.
struct ShowPlayer {
  Side side = Side::LEFT;
  int unum = 0;
  int type = 0;
  unsigned state = 0;  // 0: not connected
  double x = 0.0;
  double y = 0.0;
  double vx = 0.0;
  double vy = 0.0;
  double body = 0.0;
  double neck = 0.0;
  // The stamina group, when the line has one.
  bool has_stamina = false;
  double stamina = 0.0;
  double effort = 0.0;
  double recovery = 0.0;
};

// One show line. `repeat` counts earlier show lines with the same cycle (the clock standing).
struct ShowFrame {
  int cycle = 0;
  int repeat = 0;
  double ball_x = 0.0;
  double ball_y = 0.0;
  double ball_vx = 0.0;
  double ball_vy = 0.0;
  std::vector<ShowPlayer> players;  // in the order of the line: left 1..11, then right
};

// A "(team ...)" line. Copyable.
struct ScoreLine {
  int cycle = 0;
  std::string team_left;  // empty while the server writes "null"
  std::string team_right;
  int score_left = 0;
  int score_right = 0;
};

// A "(msg ...)" line. Copyable.
struct MessageLine {
  int cycle = 0;
  int board = 0;
  std::string text;
};

// The named values of a parameter line ("(server_param (half_time 300)...)",
// "(player_type (id 3)(player_speed_max 1.05)...)"), numbers as text.
using ParamLine = std::map<std::string, std::string>;

struct GameLog {
  int version = 0;
  ParamLine server_param;
  ParamLine player_param;
  std::vector<ParamLine> player_types;  // in log order
  std::string team_left;                // from the last team line
  std::string team_right;
  std::vector<PlayModeChange> play_modes;
  std::vector<ScoreLine> scores;
  std::vector<ShowFrame> shows;
  std::vector<MessageLine> messages;
};

// Reads a whole game log. Returns false with `*error` ("line N: what") on a header that is not
// ULG4/ULG5 or a malformed playmode, team, show or msg line; the parameter and player type
// lines are kept as named values, lines of other kinds skipped.
bool readGameLog(std::istream& in, GameLog* log, std::string* error);
bool readGameLogFile(const std::string& path, GameLog* log, std::string* error);

// Reads the "(name value)" pairs of a parameter line after its leading word.
ParamLine parseParamLine(const std::string& line);

// A number of a parameter line, or `fallback` when it is missing or not a number.
double paramNumber(const ParamLine& params, const std::string& name, double fallback);

// Reads one show line ("(show T ...)"); `frame->repeat` is left 0.
bool parseShowLine(const std::string& line, ShowFrame* frame);

// The type of each of the 22 players in a frame (index playerIndex), -1 for one not in it.
std::vector<int> frameTypes(const ShowFrame& frame);

// The logo tiles of a side in the log's team_graphic messages, as (x, y), each once, in the
// order they first appear.
std::vector<std::pair<int, int>> teamGraphicTiles(const GameLog& log, Side side);

// The players' types over the match: an entry at the first show line, then one for each type
// change from one show line to the next, stamped with the cycle of the show line that first
// carries the new type. Its last cycle is the last show line's.
TypeTimeline typeTimelineOf(const GameLog& log);

// The type changes between consecutive show lines (not the types of the first show line), in
// log order, with the cycle and repeat of the show line that first carries the new type.
std::vector<TypeChange> typeChangesOf(const GameLog& log);

}  // namespace game_log

#endif
