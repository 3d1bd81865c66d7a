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

// The phase of the game as far as substitutions care.
enum class SubPhase { BEFORE_KICK_OFF, STOPPED, PLAY_ON, GAME_OVER };

class Roster {
 public:
  explicit Roster(const TypeLimits& limits);

  int type(int unum) const { return M_types[unum - 1]; }
  int subsCount() const { return M_subs; }
  const TypeLimits& limits() const { return M_limits; }

  // Checks a change of `unum` to `type`. Returns the empty text when it may be done, else
  // the server's refusal.
  std::string check(int unum, int type, SubPhase phase) const;
  // Makes a checked change; after kick-off it counts as a substitution.
  void apply(int unum, int type);
  // Kick-off: counts the types on the field as used and, unless the default type may be
  // shared, gives every player that was never changed the lowest type not yet used up.
  // Returns the players whose type changed, in uniform number order.
  std::vector<std::pair<int, int>> kickOff();

 private:
  int countOthers(int unum, int type) const;

  TypeLimits M_limits;
  std::array<int, 11> M_types;
  std::array<bool, 11> M_changed;
  std::vector<int> M_used;  // uses of each type since kick-off
  bool M_kicked_off = false;
  int M_subs = 0;
};

class FreeformGate {
 public:
  FreeformGate(int count_max, int size_max, int wait_period, int send_period);

  // Checks one free-form message at `cycle`; `play_on_start` is the cycle the present
  // play_on began. Returns "(ok say)" and counts it, or the refusal.
  std::string say(const std::string& text, bool play_on, long cycle, long play_on_start,
                  bool extra_time);
  int accepted() const { return M_accepted; }

 private:
  int M_count_max, M_size_max, M_wait, M_send;
  int M_accepted = 0;
};

// Checks one tile upload "(team_graphic (X Y "values" "color"... "row"...))" whose location
// and quoted strings are given. Returns the replies in order (a location outside the 32 x 8
// grid is warned about and still acknowledged); `acknowledged` tells whether an ok was sent.
std::vector<std::string> checkTile(long x, long y, const std::vector<std::string>& strings,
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
