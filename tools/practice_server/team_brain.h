// TeamBrain: the practice server's own players of both teams. Each step it chooses one
// command per player from what the player sees (the true world state): chase and kick the
// ball toward the other goal, tackle, hold a shifted formation position, take set plays,
// turn around now and then; goalies guard their goal and catch. Choices are drawn from the
// brain's own seeded stream. Single-threaded.
#ifndef PRACTICE_SERVER_TEAM_BRAIN_H
#define PRACTICE_SERVER_TEAM_BRAIN_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "tools/practice_server/rng.h"
#include "tools/practice_server/world.h"

namespace practice {

// What the players need to know of the referee's state.
struct PlayView {
  enum Phase { STOPPED, KICK_OFF, SET_PLAY, PLAY_ON };
  Phase phase = STOPPED;
  int side = -1;            // team that takes the kick-off or the set play
  long cycles_in_mode = 0;  // steps since the mode began
  bool goalie_free_kick = false;
};

class TeamBrain {
 public:
  explicit TeamBrain(std::uint64_t seed) : M_rng(seed) {}

  // Players (index side * 11 + unum - 1) that from now on sprint whenever they may move.
  void setSprinters(const std::set<int>& indexes) { M_sprinters = indexes; }
  void removeSprinter(int index) { M_sprinters.erase(index); }
  bool isSprinter(int index) const { return M_sprinters.count(index) != 0; }

  // Least number of steps a set play lasts before its taker kicks.
  void setSetPlayDelay(int steps) { M_set_play_delay = steps; }
  // How many steps a pointing arm stays up (the server's point_to_duration, at least 1).
  void setPointDuration(int steps) { M_point_duration = std::max(1, steps); }

  std::array<Action, 22> decide(const World& world, const PlayView& view);
  // Now and then a player turns its neck or points its arm somewhere for a while (not the
  // players marked in `skip`, who have clients of their own).
  void moveHeadsAndArms(World* world, const std::array<bool, 22>& skip = {});

 private:
  Action moveTo(const World& world, const Player& p, const Vec2& target, double power);
  Action idle(const Player& p);
  Action attackBall(const World& world, const Player& p);

  Rng M_rng;
  std::set<int> M_sprinters;
  int M_set_play_delay = 5;
  int M_point_duration = 1;
};

}  // namespace practice

#endif
