// What the practice team reads from the simulator: the messages a player client and an online
// coach receive at protocol 14 (also read at 8..19 where the form is the same). Anything not
// listed, or listed but malformed, is OTHER and ignored by the callers, so a server that sends
// more (or a stand-in that sends less) does no harm. Value types; functions are thread-safe.
#ifndef PRACTICE_TEAM_MESSAGES_H
#define PRACTICE_TEAM_MESSAGES_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/common/vector_2d.h"

namespace practice_team {

using tool_common::Vec2;

// One player in a full-state message, in the simulator's global coordinates (the left team
// attacks towards +x; the message is not mirrored for a right-side receiver).
struct FullStatePlayer {
  char side = 'l';
  int unum = 0;
  bool goalie = false;
  int type = -1;  // -1 when the protocol does not carry it
  Vec2 pos;
  Vec2 vel;
  double body = 0.0;       // degrees, global
  double neck = 0.0;       // degrees, relative to the body
  double stamina = -1.0;   // -1 when not carried
  double effort = -1.0;    // -1 when not carried
  double recovery = -1.0;  // -1 when not carried
  double capacity = -1.0;  // -1 when not carried (before protocol 13)
  bool kicked = false;     // "k": kicked during the last step
  bool tackling = false;   // "t"
};

// (fullstate T (pmode M) (vmode ..) (count ..) (arm ..) (score A B) ((b) x y vx vy)
//  ((p S U [g] TYPE) x y vx vy body neck [arm_dist arm_dir] (stamina S E R [C]) [t|k|f] [y|r])
//  ...)
struct FullState {
  long time = 0;
  std::string pmode;
  Vec2 ball;
  Vec2 ball_vel;
  int score_own = 0;  // from protocol 8 on the receiver's team first
  int score_opp = 0;
  std::vector<FullStatePlayer> players;
};

// One heterogeneous type's values the behaviour uses; the rest of player_type is ignored.
struct PlayerTypeInfo {
  int id = -1;
  double kickable_margin = 0.7;
  double inertia_moment = 5.0;
  double catchable_area_l_stretch = 1.0;
  double stamina_inc_max = 45.0;
  double extra_stamina = 50.0;
  double effort_max = 1.0;
  double effort_min = 0.6;
};

// The server parameters of the stamina bookkeeping and the match length, with the simulator's
// defaults (version 19) for any not announced.
struct ServerParamInfo {
  double stamina_max = 8000.0;
  double stamina_capacity = 130600.0;  // negative: not limited
  double recover_init = 1.0;
  double recover_dec_thr = 0.3;
  double recover_dec = 0.002;
  double recover_min = 0.5;
  double effort_dec_thr = 0.3;
  double effort_inc_thr = 0.6;
  int half_time = 300;       // seconds of one normal half, as the server_param message gives it
  int simulator_step = 100;  // milliseconds
  int nr_normal_halfs = 2;
  int say_msg_size = 10;

  // Cycles of normal time (every normal half), as the simulator counts them; 0 when unlimited.
  long normalTimeCycles() const;
};

struct ServerMessage {
  enum Kind {
    OTHER,         // anything else: see, server_param, player_param, clang, player hear, ...
    INIT,          // (init l 3 before_kick_off) to a player, (init l ok) to a coach
    THINK,         // (think): synchronous mode wants the commands of this step and (done)
    FULLSTATE,     // `full`
    SENSE_BODY,    // (sense_body T ...): only `time`
    SEE_GLOBAL,    // (see_global T ...) to a coach: only `time`
    REFEREE,       // (hear T referee WORD): `time`, `word`
    TYPE_NOTICE,   // (change_player_type U T) own player, (change_player_type U) opponent: type -1
    PLAYER_TYPE,   // (player_type (id N) ...): `player_type`
    SERVER_PARAM,  // (server_param ...): `server_param`
    OK,            // (ok ...): `text` is the whole message
    WARNING,       // (warning WHAT): `word`, `text`
    ERROR,         // (error WHAT): `word`, `text`
  };

  Kind kind = OTHER;
  long time = -1;
  char side = 0;     // INIT: 'l' or 'r'
  int unum = 0;      // INIT (0 for a coach), TYPE_NOTICE
  int type = -1;     // TYPE_NOTICE
  std::string word;  // INIT: the play mode ("ok" for a coach); REFEREE; WARNING / ERROR
  std::string text;  // OK, WARNING, ERROR: the message as received
  FullState full;
  PlayerTypeInfo player_type;
  ServerParamInfo server_param;
};

// Reads one datagram's text (a trailing zero byte is allowed).
ServerMessage readServerMessage(std::string_view text);

// The message text without trailing zero bytes and white space, for printing.
std::string_view trimMessage(std::string_view text);

}  // namespace practice_team

#endif
