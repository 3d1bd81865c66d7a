// Reader of the simulator's text log (.rcl): every message a client sent, and the referee's
// calls, stamped with the server's time.
//
// Line forms written by rcssserver 19.0.0 (cycle, stoppage step, a tab, then the text):
//   12,0<TAB>Recv TEAM_3: (dash 80)               a player of TEAM (uniform number 3)
//   0,61<TAB>Recv TEAM_Coach: (eye on)            the online coach of TEAM
//   20,0<TAB>Recv Coach: (move (ball) 50 0 0 3 0) the trainer (offline coach)
//   21,0<TAB>(referee goal_l_1)                   a referee call
// Other texts (timing figures when the server logs them) are kept as OTHER. Only received
// messages are written: neither what the server sent nor type changes appear. A message that
// itself held a newline continues on the next line, which has no time stamp.
#ifndef TOOLS_GAME_LOG_RCL_READER_H
#define TOOLS_GAME_LOG_RCL_READER_H

#include <istream>
#include <string>
#include <vector>

namespace game_log {

enum class ClientKind { PLAYER, ONLINE_COACH, TRAINER, REFEREE, OTHER };

// "player", "online_coach", "trainer", "referee" or "other".
const char* clientKindName(ClientKind kind);

// One line of the text log. For a REFEREE record `text` is the call ("goal_l_1"); for a
// client's record the message as received; for OTHER the whole text after the tab.
struct TextLogRecord {
  int cycle = 0;
  int stopped = 0;
  ClientKind kind = ClientKind::OTHER;
  std::string team;  // PLAYER and ONLINE_COACH
  int unum = 0;      // PLAYER
  std::string text;
};

// Reads a whole text log. Returns false with `*error` ("line 1: what") when the first line has
// no time stamp; a later line without one continues the message before it.
bool readTextLog(std::istream& in, std::vector<TextLogRecord>* records, std::string* error);
bool readTextLogFile(const std::string& path, std::vector<TextLogRecord>* records,
                     std::string* error);

}  // namespace game_log

#endif
