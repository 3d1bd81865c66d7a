/*
 * Runs the match's modes on top of World: a step moves the world, advances the clock, ends halves,
 * lets waiting modes run out and turns ball positions and touches into calls. After construction
 * the mode changes only through setMode, which keeps World's phase and the per-mode state in line.
 * commandTaken remembers who took a set play, and later touches are checked against that player.
 * The kick-off of a half is not started by step: the caller must use kickOff, which acts only once
 * kickOffDue is true.
 */
#include "tools/practice_server/referee.h"

#include <algorithm>
#include <cmath>

namespace practice {
namespace {

constexpr double SET_PLAY_DISTANCE = KICK_OFF_CLEAR_DISTANCE;
constexpr double CORNER_MARGIN = 1.0;
// A goal kick is placed 5.5 in front of the goal line and GOAL_AREA_Y to the side on which the
// ball went out.
constexpr double GOAL_AREA_X = PITCH_HALF_LENGTH - 5.5;
constexpr double GOAL_AREA_Y = 9.16;
// Players may stand up to five beyond the lines; step clamps them to this rectangle.
constexpr double FIELD_LIMIT_X = PITCH_HALF_LENGTH + 5.0;
constexpr double FIELD_LIMIT_Y = PITCH_HALF_WIDTH + 5.0;

// The left side's area lies at negative x. Distance from the goal line is taken both ways, so with
// the line at -52.5 and a length of 16.5, x from -69 to -36 counts, including the strip behind the
// line.
bool inPenaltyArea(int side, const Vec2& pos) {
  const double own_x = side == LEFT ? -PITCH_HALF_LENGTH : PITCH_HALF_LENGTH;
  return std::fabs(pos.x - own_x) <= PENALTY_AREA_LENGTH &&
         std::fabs(pos.y) <= PENALTY_AREA_HALF_WIDTH;
}

}  // namespace

Referee::Referee(World& world, const MatchConfig& config)
    : M_world(world),
      M_config(config),
      M_rng(config.seed ^ 0x5eedULL),
      M_kick_off_left(config.kick_off_wait),
      M_connect_left(config.connect_wait),
      M_game_over_left(config.game_over_wait) {
  M_world.setPhase(Phase::BEFORE_KICK_OFF);
}

// Kick-off and the set plays take the default branch, so the clock runs while a team waits to take
// them.
bool Referee::clockRunning() const {
  switch (M_mode) {
    case Mode::BEFORE_KICK_OFF:
    case Mode::AFTER_GOAL:
    case Mode::FOUL_CHARGE:
    case Mode::CATCH_FAULT:
    case Mode::FREE_KICK_FAULT:
    case Mode::TIME_OVER:
      return false;
    default:
      return true;
  }
}

bool Referee::isAnalysableMode() const {
  switch (M_mode) {
    case Mode::PLAY_ON:
    case Mode::KICK_IN:
    case Mode::FREE_KICK:
    case Mode::CORNER_KICK:
    case Mode::GOAL_KICK:
      return true;
    default:
      return false;
  }
}

PlayView Referee::playView() const {
  PlayView v;
  v.side = M_side;
  v.cycles_in_mode = M_cycles_in_mode;
  v.goalie_free_kick = M_goalie_free_kick;
  switch (M_mode) {
    case Mode::KICK_OFF:
      v.phase = PlayView::KICK_OFF;
      break;
    case Mode::PLAY_ON:
      v.phase = PlayView::PLAY_ON;
      break;
    case Mode::KICK_IN:
    case Mode::FREE_KICK:
    case Mode::CORNER_KICK:
    case Mode::GOAL_KICK:
      v.phase = PlayView::SET_PLAY;
      break;
    default:
      v.phase = PlayView::STOPPED;
      break;
  }
  return v;
}

// Any side but LEFT yields "_r", even -1, so modes with a side need a real one. The modes set with
// -1 (before kick-off, play on, time over) ignore it.
std::string Referee::playModeWord(Mode mode, int side) {
  const std::string s = side == LEFT ? "_l" : "_r";
  switch (mode) {
    case Mode::BEFORE_KICK_OFF:
      return "before_kick_off";
    case Mode::KICK_OFF:
      return "kick_off" + s;
    case Mode::PLAY_ON:
      return "play_on";
    case Mode::KICK_IN:
      return "kick_in" + s;
    case Mode::FREE_KICK:
      return "free_kick" + s;
    case Mode::CORNER_KICK:
      return "corner_kick" + s;
    case Mode::GOAL_KICK:
      return "goal_kick" + s;
    case Mode::AFTER_GOAL:
      return "goal" + s;
    case Mode::FOUL_CHARGE:
      return "foul_charge" + s;
    case Mode::CATCH_FAULT:
      return "catch_fault" + s;
    case Mode::FREE_KICK_FAULT:
      return "free_kick_fault" + s;
    case Mode::TIME_OVER:
      return "time_over";
  }
  return "play_on";
}

// A goalie's free kick reads as a catch for as long as the world has a ball catcher, and as a
// plain free kick after that.
std::string Referee::fullstateWord() const {
  if (M_mode == Mode::FREE_KICK && M_world.ballCatcher() >= 0) {
    return std::string("goalie_catch_ball_") + sideLetter(M_side);
  }
  return playModeWord(M_mode, M_side);
}

// The referee's announcement of a goal carries the scorer's new score ("goal_l_1").
std::string Referee::modeWord(Mode mode, int side) const {
  std::string word = playModeWord(mode, side);
  if (mode == Mode::AFTER_GOAL) {
    word += "_" + std::to_string(M_score[side]);
  }
  return word;
}

void Referee::setMode(Mode mode, int side) {
  // Must run before M_mode is overwritten, so that only a real entry into play records a new start
  // cycle.
  if (mode == Mode::PLAY_ON && M_mode != Mode::PLAY_ON) {
    M_last_play_on_start = static_cast<int>(M_cycle);
  }
  if (mode == Mode::TIME_OVER) {
    M_game_over_left = M_config.game_over_wait;
  }
  M_mode = mode;
  M_side = side;
  M_cycles_in_mode = 0;
  // The taker is kept only on the way into play, because touchedAfterSetPlay needs it there to
  // spot a second touch. Every other mode forgets it.
  if (mode != Mode::PLAY_ON) {
    M_kick_taker = -1;
  }
  if (mode != Mode::FREE_KICK) {
    M_goalie_free_kick = false;
  }
  switch (mode) {
    case Mode::BEFORE_KICK_OFF:
      M_world.setPhase(Phase::BEFORE_KICK_OFF);
      break;
    case Mode::PLAY_ON:
      M_world.setPhase(Phase::PLAY_ON);
      break;
    case Mode::AFTER_GOAL:
      M_world.setPhase(Phase::AFTER_GOAL);
      break;
    case Mode::FOUL_CHARGE:
    case Mode::CATCH_FAULT:
    case Mode::FREE_KICK_FAULT:
      M_world.setPhase(Phase::FAULT);
      break;
    case Mode::TIME_OVER:
      M_world.setPhase(Phase::TIME_OVER);
      break;
    default:
      M_world.setPhase(Phase::SET_PLAY);
      break;
  }
}

void Referee::resetForKickOff() { M_world.resetForKickOff(M_external); }

void Referee::keepDefendersAway() {
  // During the kick-off the kicking side is M_side; before it, half time has set M_side to -1, so
  // the side comes from M_next_kick_off.
  if (M_mode == Mode::BEFORE_KICK_OFF || M_mode == Mode::KICK_OFF) {
    // Everybody in the own half; the team that does not kick off out of the centre circle.
    M_world.placePlayersInTheirField(M_mode == Mode::KICK_OFF ? M_side : M_next_kick_off);
    return;
  }
  const bool set_play = M_mode == Mode::KICK_IN || M_mode == Mode::FREE_KICK ||
                        M_mode == Mode::CORNER_KICK || M_mode == Mode::GOAL_KICK;
  if (!set_play || M_side < 0) {
    return;
  }
  const Vec2 ball = M_world.ball().pos;
  for (Player& p : M_world.players()) {
    if (p.side == M_side || !p.enabled) {
      continue;
    }
    Vec2 d = p.pos - ball;
    if (d.r() < SET_PLAY_DISTANCE) {
      // A player right on the ball has no direction to be pushed in, so it goes towards its own
      // goal: 180 degrees for the left side, 0 for the right.
      const double dir = d.r() > 1.0e-6 ? d.dir() : (p.side == LEFT ? 180.0 : 0.0);
      // Half a unit more than the tested distance, so the player is not pushed again at the next
      // step just for standing on the limit.
      p.pos = ball + Vec2::polar(SET_PLAY_DISTANCE + 0.5, dir);
      p.vel = Vec2();
    }
    if (M_mode == Mode::GOAL_KICK) {
      // Out of the penalty area of the team taking the goal kick.
      if (inPenaltyArea(M_side, p.pos)) {
        const double own_x = M_side == LEFT ? -PITCH_HALF_LENGTH : PITCH_HALF_LENGTH;
        // Only x changes, to half a unit past the front edge of the area. For the left side, with
        // the goal line at -52.5 and a length of 16.5, that is -35.5.
        p.pos.x = own_x + (M_side == LEFT ? 1.0 : -1.0) * (PENALTY_AREA_LENGTH + 0.5);
        p.vel = Vec2();
      }
    }
    p.pos.x = std::clamp(p.pos.x, -FIELD_LIMIT_X, FIELD_LIMIT_X);
    p.pos.y = std::clamp(p.pos.y, -FIELD_LIMIT_Y, FIELD_LIMIT_Y);
  }
}

// The goal line is tested before the touch line, so a ball beyond both at a corner becomes a goal
// kick or corner kick, not a kick-in.
void Referee::checkBall(std::vector<Call>* calls) {
  Ball& ball = M_world.ball();
  if (M_mode != Mode::PLAY_ON) {
    return;
  }
  const Vec2 b = ball.pos;
  const double size = M_world.params().value("ball_size");
  // The centre must pass the line by more than the ball's size. With a half length of 52.5 and a
  // size of 0.085, a ball at 52.55 is still in and one at 52.6 is out.
  if (std::fabs(b.x) > PITCH_HALF_LENGTH + size) {
    const int goal_side = b.x > 0.0 ? RIGHT : LEFT;  // whose goal line was crossed
    if (std::fabs(b.y) < M_config.goal_width / 2.0) {
      // Flipping sides with 1 - side, here and elsewhere, relies on LEFT and RIGHT being 0 and 1.
      const int scorer = 1 - goal_side;
      ++M_score[scorer];
      setMode(Mode::AFTER_GOAL, scorer);
      calls->push_back({M_cycle, modeWord(Mode::AFTER_GOAL, scorer)});
      M_next_kick_off = goal_side;
      ball.vel = Vec2();
      return;
    }
    const double sx = b.x > 0.0 ? 1.0 : -1.0;
    const double sy = b.y > 0.0 ? 1.0 : -1.0;
    // A ball last touched by the side whose line it crossed gives the other side a corner.
    // Otherwise, also when nobody has touched it yet, it is a goal kick.
    if (M_last_toucher == goal_side) {
      M_world.placeBall(
          Vec2(sx * (PITCH_HALF_LENGTH - CORNER_MARGIN), sy * (PITCH_HALF_WIDTH - CORNER_MARGIN)));
      setMode(Mode::CORNER_KICK, 1 - goal_side);
    } else {
      M_world.placeBall(Vec2(sx * GOAL_AREA_X, sy * GOAL_AREA_Y));
      setMode(Mode::GOAL_KICK, goal_side);
    }
    calls->push_back({M_cycle, modeWord(M_mode, M_side)});
    return;
  }
  if (std::fabs(b.y) > PITCH_HALF_WIDTH + size) {
    const int taker = M_last_toucher < 0 ? LEFT : 1 - M_last_toucher;
    M_world.placeBall(Vec2(std::clamp(b.x, -PITCH_HALF_LENGTH, PITCH_HALF_LENGTH),
                           b.y > 0.0 ? PITCH_HALF_WIDTH : -PITCH_HALF_WIDTH));
    setMode(Mode::KICK_IN, taker);
    calls->push_back({M_cycle, modeWord(M_mode, M_side)});
  }
}

// The order matters: the world moves first, then the end of a half is checked, then the mode is
// handled, and players are pushed back last so that the new mode's rules already apply.
std::vector<Call> Referee::step() {
  std::vector<Call> calls;
  if (M_finished) {
    return calls;
  }
  ++M_cycles_in_mode;
  // Taken before anything changes the mode, so a step counts on the clock by the mode it began in.
  const bool running = clockRunning();
  const StepEvents events = M_world.step();
  for (int i : events.ball_touchers) {
    M_last_toucher = M_world.players()[i].side;
  }
  if (running) {
    ++M_cycle;
    M_stopped = 0;
  } else {
    ++M_stopped;
  }

  // The end of a half first, as the simulator's time keeper looks first.
  const long end_of_half = static_cast<long>(M_config.half_cycles) * M_half;
  // The limit is counted over the whole match: with half_cycles at 3000 the first half ends at
  // cycle 3000 and the second at 6000.
  if (running && M_mode != Mode::TIME_OVER && M_cycle >= end_of_half) {
    if (M_half >= M_config.halves) {
      calls.push_back({M_cycle, "time_up"});
      setMode(Mode::TIME_OVER, -1);
      calls.push_back({M_cycle, "time_over"});
    } else {
      ++M_half;
      calls.push_back({M_cycle, "half_time"});
      // M_half has already been raised, so the second half is kicked off by the right side and a
      // third by the left.
      M_next_kick_off = M_half % 2 == 0 ? RIGHT : LEFT;
      setMode(Mode::BEFORE_KICK_OFF, -1);
      calls.push_back({M_cycle, "before_kick_off"});
      // The server's own players walk back to formation; clients move themselves.
      resetForKickOff();
      M_world.placePlayersInTheirField(M_next_kick_off);
      M_kick_off_left = M_config.half_time_wait;
    }
  }

  switch (M_mode) {
    case Mode::AFTER_GOAL:
    case Mode::FOUL_CHARGE:
    case Mode::CATCH_FAULT:
    case Mode::FREE_KICK_FAULT: {
      // The clock stands; when the wait is over the next mode is called and the clock
      // moves on in the same step.
      const int wait = M_mode == Mode::AFTER_GOAL ? M_config.goal_wait : M_config.foul_wait;
      // The counter starts at 0 in setMode and is raised at the top of each step, so a wait of 50
      // ends on the 51st step.
      if (M_cycles_in_mode > wait) {
        if (M_mode == Mode::AFTER_GOAL) {
          resetForKickOff();
          setMode(Mode::KICK_OFF, M_next_kick_off);
        } else {
          setMode(Mode::FREE_KICK, M_free_kick_side);
        }
        calls.push_back({M_cycle, modeWord(M_mode, M_side)});
        // This step began with the clock stopped and was not counted above, so it is counted here.
        // The call just added keeps the number from before.
        ++M_cycle;
        M_stopped = 0;
      }
      break;
    }
    case Mode::GOAL_KICK:
      if (M_kick_taker >= 0 && !inPenaltyArea(LEFT, M_world.ball().pos) &&
          !inPenaltyArea(RIGHT, M_world.ball().pos)) {
        // A goal kick is in play once the ball has left the penalty area.
        setMode(Mode::PLAY_ON, -1);
        calls.push_back({M_cycle, "play_on"});
        break;
      }
      [[fallthrough]];
    case Mode::KICK_OFF:
    case Mode::KICK_IN:
    case Mode::FREE_KICK:
    case Mode::CORNER_KICK:
      if (M_cycles_in_mode >= M_config.drop_ball_time) {
        setMode(Mode::PLAY_ON, -1);
        M_world.clearBallCatcher();
        calls.push_back({M_cycle, "drop_ball"});
        calls.push_back({M_cycle, "play_on"});
        // Entering play keeps the taker, and a goal kick may have been taken without leaving the
        // area. Clearing it prevents a second-touch fault after a dropped ball.
        M_kick_taker = -1;
      }
      break;
    case Mode::PLAY_ON:
      for (int i : events.ball_touchers) {
        touchedAfterSetPlay(i, M_cycle, &calls);
      }
      // A touch in the loop may have called a fault; then the ball's position is no longer judged.
      if (M_mode == Mode::PLAY_ON) {
        checkBall(&calls);
      }
      break;
    default:
      break;
  }
  keepDefendersAway();
  for (Player& p : M_world.players()) {
    p.pos.x = std::clamp(p.pos.x, -FIELD_LIMIT_X, FIELD_LIMIT_X);
    p.pos.y = std::clamp(p.pos.y, -FIELD_LIMIT_Y, FIELD_LIMIT_Y);
  }

  // The automatic mode's countdowns, after the referee has looked at the step.
  if (M_mode == Mode::BEFORE_KICK_OFF) {
    if (M_players_ready || M_kicked_off) {
      --M_kick_off_left;
    } else {
      --M_connect_left;
    }
  } else if (M_mode == Mode::TIME_OVER) {
    // The counter is set on entering time over and first lowered in that same step, so a
    // game_over_wait of 0 or 1 finishes the match at once.
    if (--M_game_over_left <= 0) {
      M_finished = true;
    }
  }
  return calls;
}

bool Referee::kickOffDue() const {
  // Running out of connect time forces only the first kick-off; after that M_kick_off_left alone
  // decides.
  return M_mode == Mode::BEFORE_KICK_OFF &&
         (M_kick_off_left <= 0 || (!M_kicked_off && M_connect_left <= 0));
}

std::vector<Call> Referee::kickOff() {
  std::vector<Call> calls;
  if (!kickOffDue()) {
    return calls;
  }
  M_kicked_off = true;
  if (M_cycle < static_cast<long>(M_config.half_cycles) * M_config.halves) {
    for (Player& p : M_world.players()) {
      M_world.recoverAll(p);
    }
  }
  resetForKickOff();
  setMode(Mode::KICK_OFF, M_next_kick_off);
  keepDefendersAway();
  calls.push_back({M_cycle, modeWord(M_mode, M_side)});
  return calls;
}

// To be called for a player's executed command, with its index in the world's player list. A catch
// or punch counts as a last touch, but only a kick or tackle takes a set play.
std::vector<Call> Referee::commandTaken(int index, const CommandResult& result) {
  std::vector<Call> calls;
  Player& p = M_world.players()[index];
  const bool touched = result.kicked || result.tackled;
  if (touched || result.caught || result.punched) {
    M_last_toucher = p.side;
  }
  switch (M_mode) {
    case Mode::GOAL_KICK:
      // The mode stays GOAL_KICK here; step starts play once the ball is outside both penalty
      // areas.
      if (touched && p.side == M_side) {
        // Taken; in play once the ball leaves the penalty area.
        M_kick_taker = index;
        M_taker_dashes = p.counts.dash;
      }
      return calls;
    case Mode::KICK_OFF:
    case Mode::KICK_IN:
    case Mode::FREE_KICK:
    case Mode::CORNER_KICK:
      if (touched) {
        M_kick_taker = index;
        // A snapshot of the dash count, against which touchedAfterSetPlay tells whether the taker
        // has dashed since.
        M_taker_dashes = p.counts.dash;
        setMode(Mode::PLAY_ON, -1);
        calls.push_back({M_cycle, "play_on"});
      }
      return calls;
    case Mode::PLAY_ON:
      break;
    default:
      return calls;
  }
  // The second-touch rule comes first, so when it calls a fault, neither the catch nor the tackle
  // is judged any further.
  if (touched || result.caught || result.punched) {
    touchedAfterSetPlay(index, M_cycle, &calls);
    if (M_mode != Mode::PLAY_ON) {
      return calls;
    }
  }

  // A catch inside the player's own penalty area earns that side a free kick; anywhere else it is
  // a fault and the ball is released.
  if (result.caught) {
    if (inPenaltyArea(p.side, M_world.ball().pos)) {
      calls.push_back({M_cycle, std::string("goalie_catch_ball_") + sideLetter(p.side)});
      setMode(Mode::FREE_KICK, p.side);
      M_goalie_free_kick = true;
      calls.push_back({M_cycle, modeWord(Mode::FREE_KICK, p.side)});
    } else {
      M_world.clearBallCatcher();
      callFault(Mode::CATCH_FAULT, p.side, &calls, M_cycle);
    }
    return calls;
  }
  if (result.tackled && M_rng.chance(M_config.foul_probability)) {
    bool opponent_near = false;
    for (const Player& o : M_world.players()) {
      // Nearness is measured from the ball, not from the tackling player.
      if (o.enabled && o.side != p.side && o.pos.dist(M_world.ball().pos) < 2.0) {
        opponent_near = true;
      }
    }
    if (opponent_near) {
      p.foul_cycles = M_world.params().intValue("foul_cycles");
      p.command_done = true;
      callFault(Mode::FOUL_CHARGE, p.side, &calls, M_cycle);
      if (M_rng.chance(M_config.card_probability)) {
        p.card = Card::YELLOW;
        calls.push_back({M_cycle, std::string("yellow_card_") + sideLetter(p.side) + "_" +
                                      std::to_string(p.unum)});
      }
    }
  }
  return calls;
}

// Say the taker had 40 dashes at the kick. Touching again at 40 is no fault and the watch goes on;
// at 41 it is one if free_kick_faults is set. A touch by any other player, teammate or opponent,
// ends the watch.
void Referee::touchedAfterSetPlay(int index, long cycle, std::vector<Call>* calls) {
  if (M_kick_taker < 0 || M_mode != Mode::PLAY_ON) {
    return;
  }
  if (index != M_kick_taker) {
    M_kick_taker = -1;
    return;
  }
  const Player& taker = M_world.players()[index];
  if (taker.counts.dash > M_taker_dashes && M_world.params().boolValue("free_kick_faults")) {
    M_kick_taker = -1;
    callFault(Mode::FREE_KICK_FAULT, taker.side, calls, cycle);
  }
}

void Referee::callFault(Mode mode, int side, std::vector<Call>* calls, long cycle) {
  M_world.placeBall(M_world.ball().pos);
  setMode(mode, side);
  // The side passed in is the offender; the other one gets the free kick, which step starts after
  // foul_wait.
  M_free_kick_side = 1 - side;
  calls->push_back({cycle, modeWord(mode, side)});
}

}  // namespace practice
