// The rules the server enforces on coach commands, with the replies of the real simulator:
// player type changes (Roster: the types of one team, pt_max, subs_max,
// allow_mult_default_type and the automatic types at kick-off), free-form messages
// (FreeformGate: play_on windows, count and length) and logo tiles (checkTile). Also the
// reader of the coach's "(player_types ...)" announcement. Value types; single-threaded.
#ifndef PRACTICE_SERVER_COACH_RULES_H
#define PRACTICE_SERVER_COACH_RULES_H

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace practice {

struct TypeLimits {
  int player_types = 18;
  int subs_max = 3;
  int pt_max = 1;
  bool allow_mult_default_type = false;
};

// The phase of the game as far as substitutions care. GAME_OVER: the normal time is over
// (the time of penalty shoot-outs).
enum class SubPhase { BEFORE_KICK_OFF, STOPPED, PLAY_ON, GAME_OVER };

// The types of one team as the simulator keeps them: each player's type and whether it was
// ever substituted (a player the kick-off left at the default type never was), the players of
// each type on the field and the uses of each type; a player never substituted counts under
// the type -1.
class Roster {
 public:
  explicit Roster(const TypeLimits& limits);

  int type(int unum) const { return M_types[unum - 1]; }
  bool substituted(int unum) const { return M_substituted[unum - 1]; }
  int subsCount() const { return M_subs; }
  int usedCount(int type) const { return M_used[slot(type)]; }
  // Players 1 to `n` have joined the team (all 11 unless player clients are still coming):
  // the others are no such player and get no type at kick-off.
  void setJoined(int n) { M_joined = std::clamp(n, 0, 11); }
  const TypeLimits& limits() const { return M_limits; }

  // Checks a change of `unum` to `type`, in the simulator's order: play on, the end of the
  // normal time, subs_max, the type's range, its uses, the player, the type on the field.
  // Returns the empty text when it may be done, else the server's refusal.
  std::string check(int unum, int type, SubPhase phase) const;
  // Makes a checked change. `counted` (the clock is past 0) makes it a substitution: the
  // substitution count and the type's uses grow. Returns whether the player's type changed:
  // a player never substituted while no player counts under the type -1 (after the kick-off
  // gave every player a type) keeps its type, as the simulator keeps it, though the change
  // is acknowledged and announced.
  bool apply(int unum, int type, bool counted);
  // Kick-off: counts the types on the field as used and, unless the default type may be
  // shared, gives every player the lowest type not used up unless it holds a type that is
  // not overused: the goalie first, then by uniform number. Returns the players whose type
  // changed, in that order.
  std::vector<std::pair<int, int>> kickOff(int goalie_unum = 1);

 private:
  std::size_t slot(int type) const { return static_cast<std::size_t>(type + 1); }
  int countedType(int unum) const { return M_substituted[unum - 1] ? M_types[unum - 1] : -1; }

  TypeLimits M_limits;
  std::array<int, 11> M_types;
  std::array<bool, 11> M_substituted;
  std::vector<int> M_count;  // players on the field of each type, -1 first
  std::vector<int> M_used;   // uses of each type, -1 first
  bool M_kicked_off = false;
  int M_subs = 0;
  int M_joined = 11;
};

class FreeformGate {
 public:
  FreeformGate(int count_max, int size_max, int wait_period, int send_period);

  // Checks one free-form message (already read) at `cycle`; `play_on_start` is the cycle the
  // present play_on began. Returns "(ok say)" and counts it, or the refusal.
  std::string say(const std::string& text, bool play_on, long cycle, long play_on_start,
                  bool extra_time);
  int accepted() const { return M_accepted; }

 private:
  int M_count_max, M_size_max, M_wait, M_send;
  int M_accepted = 0;
};

// Checks one tile upload "(team_graphic (X Y "header" "colour"... "row"...))" (given whole),
// in the simulator's order once the play mode allowed it: the place, a place outside the
// 32 x 8 grid warned about and still used, the XPM image, its size 8 x 8. Returns the replies
// in order and the place read; `acknowledged` tells whether the tile was stored.
std::vector<std::string> checkTile(const std::string& command, unsigned int* x, unsigned int* y,
                                   bool* acknowledged);

// Judges a first substitution: whether the field players 2 to 11 hold ten distinct
// non-default types that are the fastest there are (no type left out is faster by 0.01 or
// more than one chosen), handed out so that higher uniform numbers get faster types (within
// 0.01). `real_speed` gives each type id's top speed.
bool fastestTypesChosen(const std::array<int, 11>& types, const std::vector<double>& real_speed);

// Reads "(player_types (1 T1)(2 T2)...(11 T11))". Entries not mentioned stay -2; returns
// false when the text is not such an announcement.
bool parsePlayerTypesAnnouncement(const std::string& text, std::array<int, 11>* types);

}  // namespace practice

#endif
