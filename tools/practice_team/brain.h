// Brain: the simple, seeded behaviour of one practice player. It is fed every full state the
// player receives (observe) and asked for one command per cycle (decide):
//  - before a kick-off and after a goal it moves to its formation spot, then faces the ball;
//  - the goalie stays on the line between the ball and the goal centre, catches the ball in its
//    penalty area and clears it;
//  - the field player nearest the ball chases it and kicks it on: a shot near the opponent goal
//    (often wide), elsewhere up the pitch or over the touch line, so that play has stoppages;
//    at the team's own set plays the
//    nearest player takes the kick, after waiting two cycles so coaches can change types;
//  - the others run between their formation spot and random targets at varied dash powers,
//    turning towards each target, so they move on most cycles of play; sprinters (some field
//    players, all of them with `tiring`) now and then sprint at full power for a long stretch
//    in one direction, and so run their stamina and recovery down;
//  - the chaser now and then kicks when the ball is just out of its reach: a missed kick, which
//    the simulator still marks as a kick;
//  - with `no_shooting` nobody kicks towards the opponent goal (kicks go out over the touch
//    lines or back), so a match stays goalless into the penalty shoot-out;
//  - in a penalty shoot-out the taker plays the ball towards the goal and shoots from near
//    it, the defending goalie tries to catch, everybody else stands where the simulator put it.
// Every random choice comes from the brain's own stream, seeded at construction.
// Not copyable (a copy would repeat the stream); single-threaded.
#ifndef PRACTICE_TEAM_BRAIN_H
#define PRACTICE_TEAM_BRAIN_H

#include <cstdint>
#include <map>
#include <random>

#include "tools/practice_team/command.h"
#include "tools/practice_team/messages.h"
#include "tools/practice_team/world_view.h"

namespace practice_team {

// The heterogeneous types announced by the server (player_type messages), with the default
// type's values for any id not announced. Copyable.
class TypeTable {
 public:
  void add(const PlayerTypeInfo& info) { M_types[info.id] = info; }
  const PlayerTypeInfo& get(int id) const;

 private:
  std::map<int, PlayerTypeInfo> M_types;
  PlayerTypeInfo M_default;
};

struct BrainOptions {
  bool tiring = false;               // every field player sprints, and most of its runs are sprints
  bool no_shooting = false;          // never kick towards the opponent goal
  double missed_kick_chance = 0.15;  // per cycle with the ball just out of reach
};

class Brain {
 public:
  static constexpr double MIN_DASH_POWER = 30.0;
  static constexpr double MAX_DASH_POWER = 100.0;
  // How far beyond the kickable area a missed kick is tried.
  static constexpr double MISSED_KICK_BAND = 0.5;
  // The shortest sprint, in cycles of running in one direction.
  static constexpr int MIN_SPRINT_CYCLES = 12;

  Brain(int unum, bool goalie, std::uint32_t seed, const BrainOptions& options = BrainOptions());

  // Whether this player sprints now and then.
  bool sprinter() const;
  // The team's taker of its n-th shoot-out kick (from 1): the field players in turn, 11 first.
  static int shootOutTaker(int n);
  Brain(const Brain&) = delete;
  Brain& operator=(const Brain&) = delete;

  // Takes in the view of a new full state.
  void observe(const WorldView& w);
  // The command for this cycle from the last view observed; NONE before the first view, at
  // time over, and when standing ready before a kick-off.
  Command decide(const TypeTable& types);

  // The own player who should go for the ball in the last view (0: nobody), as every team mate
  // computes it from the same full state.
  int ballTaker() const;

 private:
  Command setUp(const Body& me);
  Command play(const Body& me, const PlayerTypeInfo& type, int taker);
  Command takeSetPlay(const Body& me, const PlayerTypeInfo& type);
  Command goalie(const Body& me, const PlayerTypeInfo& type, int taker);
  Command roam(const Body& me, const PlayerTypeInfo& type);
  Command guard(const Body& me, const PlayerTypeInfo& type);
  Command shootOut(const Body& me, const PlayerTypeInfo& type);
  // A new roaming run: to the home spot, to a random target near it, or (a sprinter) a sprint.
  void newRun(const Body& me);
  Command chase(const Body& me, const PlayerTypeInfo& type, double power);
  Command goTo(const Body& me, Vec2 target, double power, const PlayerTypeInfo& type) const;
  Command face(const Body& me, Vec2 point, double tolerance) const;
  // Where a kick in play (or a set-play kick) is aimed, in own coordinates.
  Vec2 kickTarget(bool set_play);
  Command kickTowards(const Body& me, Vec2 target, double min_power);
  bool kickable(const Body& me, const PlayerTypeInfo& type) const;
  double kickableDistance(const PlayerTypeInfo& type) const;
  // A kick target that cannot end in either goal: towards the nearer touch line, away from the
  // goal the ball is near.
  Vec2 wideTarget();
  double uniform(double lo, double hi);

  int M_unum;
  bool M_goalie;
  BrainOptions M_options;
  std::mt19937 M_rng;
  Vec2 M_spot_jitter;

  bool M_have_view = false;
  WorldView M_view;
  int M_views_in_mode = 0;  // full states seen in the current play mode
  long M_acts = 0;
  long M_last_move_act = -1000;

  // The last team to touch the ball: +1 own, -1 opponent, 0 not known. The goalie does not
  // catch a ball its own team played last (a back pass).
  int M_last_touch = 0;
  long M_last_catch_time = -1000;
  // The taker of the last own set play may not touch the ball again before somebody else has.
  int M_resting_unum = 0;
  long M_resting_until = -1;

  bool M_have_target = false;
  bool M_to_spot = false;
  Vec2 M_target;
  double M_power = 60.0;
  long M_target_until = -1;

  // The goal of the current penalty shoot-out kick (own coordinates): +-52.5.
  double M_shoot_out_goal_x = PITCH_HALF_LENGTH;
  // The team's shoot-out kicks so far, counted at each of its setups; it names the taker.
  int M_shoot_out_kicks = 0;

  double M_guard_offset = 0.0;
  double M_guard_power = 50.0;
  long M_guard_until = -1;
};

}  // namespace practice_team

#endif
