#include "tools/practice_server/referee.h"

#include <algorithm>
#include <cmath>

namespace practice {
namespace {

constexpr double SET_PLAY_DISTANCE = 9.15;
constexpr double CORNER_MARGIN = 1.0;
constexpr double GOAL_AREA_X = PITCH_HALF_LENGTH - 5.5;
constexpr double GOAL_AREA_Y = 9.16;
constexpr double FIELD_LIMIT_X = PITCH_HALF_LENGTH + 5.0;
constexpr double FIELD_LIMIT_Y = PITCH_HALF_WIDTH + 5.0;

}  // namespace

Referee::Referee(World& world, const MatchConfig& config)
    : M_world(world), M_config(config), M_rng(config.seed ^ 0x5eedULL) {}

bool Referee::clockRunning() const {
  switch (M_mode) {
    case Mode::BEFORE_KICK_OFF:
    case Mode::AFTER_GOAL:
    case Mode::FOUL_CHARGE:
    case Mode::TIME_OVER:
      return false;
    default:
      return true;
  }
}

bool Referee::firstKickOffDue() const {
  return !M_kicked_off && M_mode == Mode::BEFORE_KICK_OFF &&
         M_cycles_in_mode >= M_config.kick_off_wait;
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
    case Mode::TIME_OVER:
      return "time_over";
  }
  return "play_on";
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
  if (mode == Mode::PLAY_ON && M_mode != Mode::PLAY_ON) {
    M_last_play_on_start = static_cast<int>(M_cycle);
  }
  M_mode = mode;
  M_side = side;
  M_cycles_in_mode = 0;
  if (mode != Mode::FREE_KICK) {
    M_goalie_free_kick = false;
  }
}

void Referee::keepDefendersAway() {
  const bool set_play = M_mode == Mode::KICK_IN || M_mode == Mode::FREE_KICK ||
                        M_mode == Mode::CORNER_KICK || M_mode == Mode::GOAL_KICK ||
                        M_mode == Mode::KICK_OFF;
  if (!set_play || M_side < 0) {
    return;
  }
  const Vec ball = M_world.ball().pos;
  for (Player& p : M_world.players()) {
    if (p.side == M_side) {
      continue;
    }
    if (M_mode == Mode::KICK_OFF) {
      // The defending team stays in its own half, outside the centre circle.
      const bool wrong_half = p.side == LEFT ? p.pos.x > -0.2 : p.pos.x < 0.2;
      if (wrong_half) {
        p.pos.x = p.side == LEFT ? -0.2 : 0.2;
        p.vel = Vec();
      }
    }
    Vec d = p.pos - ball;
    if (d.r() < SET_PLAY_DISTANCE) {
      const double dir = d.r() > 1.0e-6 ? d.dir() : (p.side == LEFT ? 180.0 : 0.0);
      p.pos = ball + Vec::polar(SET_PLAY_DISTANCE + 0.5, dir);
      p.vel = Vec();
    }
    if (M_mode == Mode::GOAL_KICK) {
      // Out of the penalty area of the team taking the goal kick.
      const double own_x = M_side == LEFT ? -PITCH_HALF_LENGTH : PITCH_HALF_LENGTH;
      if (std::fabs(p.pos.x - own_x) < PENALTY_AREA_LENGTH &&
          std::fabs(p.pos.y) < PENALTY_AREA_HALF_WIDTH) {
        p.pos.x = own_x + (M_side == LEFT ? 1.0 : -1.0) * (PENALTY_AREA_LENGTH + 0.5);
        p.vel = Vec();
      }
    }
    p.pos.x = std::clamp(p.pos.x, -FIELD_LIMIT_X, FIELD_LIMIT_X);
    p.pos.y = std::clamp(p.pos.y, -FIELD_LIMIT_Y, FIELD_LIMIT_Y);
  }
}

void Referee::checkBall(const StepEvents& events, std::vector<std::string>* words) {
  Ball& ball = M_world.ball();
  if (events.last_kicker >= 0) {
    M_last_toucher = M_world.players()[events.last_kicker].side;
  }
  if (M_mode != Mode::PLAY_ON) {
    return;
  }
  if (events.caught_by >= 0) {
    const Player& g = M_world.players()[events.caught_by];
    const double own_x = g.side == LEFT ? -PITCH_HALF_LENGTH : PITCH_HALF_LENGTH;
    if (std::fabs(ball.pos.x - own_x) < PENALTY_AREA_LENGTH &&
        std::fabs(ball.pos.y) < PENALTY_AREA_HALF_WIDTH) {
      words->push_back(std::string("goalie_catch_ball_") + sideLetter(g.side));
      M_world.placeBall(g.pos);
      setMode(Mode::FREE_KICK, g.side);
      M_goalie_free_kick = true;
      words->push_back(modeWord(Mode::FREE_KICK, g.side));
      return;
    }
  }
  if (events.tackler >= 0 && M_rng.chance(M_config.foul_probability)) {
    Player& t = M_world.players()[events.tackler];
    bool opponent_near = false;
    for (const Player& p : M_world.players()) {
      if (p.side != t.side && p.pos.dist(ball.pos) < 2.0) {
        opponent_near = true;
      }
    }
    if (opponent_near) {
      t.foul_cycles = M_world.params().intValue("foul_cycles");
      words->push_back(modeWord(Mode::FOUL_CHARGE, t.side));
      setMode(Mode::FOUL_CHARGE, t.side);
      M_foul_free_kick_side = 1 - t.side;
      M_world.placeBall(ball.pos);
      if (M_rng.chance(M_config.card_probability)) {
        t.card = Card::YELLOW;
        words->push_back(std::string("yellow_card_") + sideLetter(t.side) + "_" +
                         std::to_string(t.unum));
      }
      return;
    }
  }
  const Vec b = ball.pos;
  if (std::fabs(b.x) > PITCH_HALF_LENGTH) {
    const int goal_side = b.x > 0.0 ? RIGHT : LEFT;  // whose goal line was crossed
    if (std::fabs(b.y) < M_config.goal_width / 2.0) {
      const int scorer = 1 - goal_side;
      ++M_score[scorer];
      setMode(Mode::AFTER_GOAL, scorer);
      words->push_back(modeWord(Mode::AFTER_GOAL, scorer));
      M_next_kick_off = goal_side;
      ball.vel = Vec();
      return;
    }
    const double sx = b.x > 0.0 ? 1.0 : -1.0;
    const double sy = b.y > 0.0 ? 1.0 : -1.0;
    if (M_last_toucher == goal_side) {
      const int attacker = 1 - goal_side;
      M_world.placeBall(
          Vec(sx * (PITCH_HALF_LENGTH - CORNER_MARGIN), sy * (PITCH_HALF_WIDTH - CORNER_MARGIN)));
      setMode(Mode::CORNER_KICK, attacker);
    } else {
      M_world.placeBall(Vec(sx * GOAL_AREA_X, sy * GOAL_AREA_Y));
      setMode(Mode::GOAL_KICK, goal_side);
    }
    words->push_back(modeWord(M_mode, M_side));
    return;
  }
  if (std::fabs(b.y) > PITCH_HALF_WIDTH) {
    const int taker = M_last_toucher < 0 ? LEFT : 1 - M_last_toucher;
    M_world.placeBall(Vec(std::clamp(b.x, -PITCH_HALF_LENGTH, PITCH_HALF_LENGTH),
                          b.y > 0.0 ? PITCH_HALF_WIDTH : -PITCH_HALF_WIDTH));
    setMode(Mode::KICK_IN, taker);
    words->push_back(modeWord(M_mode, M_side));
  }
}

std::vector<std::string> Referee::step(const std::array<Action, 22>& actions) {
  std::vector<std::string> words;
  if (M_finished) {
    return words;
  }
  ++M_cycles_in_mode;
  if (!clockRunning()) {
    M_world.stoppedStep(actions);
    ++M_stopped;
    return words;
  }
  const StepEvents events = M_world.step(actions);
  ++M_cycle;
  M_stopped = 0;
  checkBall(events, &words);
  if (M_mode == Mode::KICK_IN || M_mode == Mode::FREE_KICK || M_mode == Mode::CORNER_KICK ||
      M_mode == Mode::GOAL_KICK) {
    // A set-play ball stays on its spot until it is taken.
    M_world.ball().vel = Vec();
  }
  keepDefendersAway();
  for (Player& p : M_world.players()) {
    p.pos.x = std::clamp(p.pos.x, -FIELD_LIMIT_X, FIELD_LIMIT_X);
    p.pos.y = std::clamp(p.pos.y, -FIELD_LIMIT_Y, FIELD_LIMIT_Y);
  }
  const long end_of_half = static_cast<long>(M_config.half_cycles) * M_half;
  if (M_cycle >= end_of_half) {
    if (M_half >= M_config.halves) {
      words.push_back("time_up");
      words.push_back("time_over");
      setMode(Mode::TIME_OVER, -1);
    } else {
      ++M_half;
      words.push_back("half_time");
      words.push_back("before_kick_off");
      setMode(Mode::BEFORE_KICK_OFF, -1);
      M_world.resetForKickOff();
      M_next_kick_off = M_half % 2 == 0 ? RIGHT : LEFT;
    }
  }
  return words;
}

std::vector<std::string> Referee::afterDecisions(const std::array<Action, 22>& actions) {
  std::vector<std::string> words;
  if (M_finished) {
    return words;
  }
  switch (M_mode) {
    case Mode::BEFORE_KICK_OFF: {
      const int wait = M_kicked_off ? M_config.half_time_wait : M_config.kick_off_wait;
      if (M_cycles_in_mode >= wait) {
        M_kicked_off = true;
        M_world.resetForKickOff();
        setMode(Mode::KICK_OFF, M_next_kick_off);
        words.push_back(modeWord(M_mode, M_side));
      }
      break;
    }
    case Mode::AFTER_GOAL:
      if (M_cycles_in_mode >= M_config.goal_wait) {
        M_world.resetForKickOff();
        setMode(Mode::KICK_OFF, M_next_kick_off);
        words.push_back(modeWord(M_mode, M_side));
      }
      break;
    case Mode::FOUL_CHARGE:
      if (M_cycles_in_mode >= M_config.foul_wait) {
        setMode(Mode::FREE_KICK, M_foul_free_kick_side);
        words.push_back(modeWord(M_mode, M_side));
      }
      break;
    case Mode::TIME_OVER:
      if (M_cycles_in_mode >= M_config.game_over_wait) {
        M_finished = true;
      }
      break;
    case Mode::KICK_OFF:
    case Mode::KICK_IN:
    case Mode::FREE_KICK:
    case Mode::CORNER_KICK:
    case Mode::GOAL_KICK: {
      bool taken = false;
      for (int i = 0; i < 22; ++i) {
        const Player& p = M_world.players()[i];
        if (p.side == M_side && actions[i].kind == ActionKind::KICK &&
            p.pos.dist(M_world.ball().pos) <= M_world.kickableArea(p)) {
          taken = true;
        }
      }
      if (taken) {
        setMode(Mode::PLAY_ON, -1);
        words.push_back("play_on");
      } else if (M_cycles_in_mode >= M_config.drop_ball_time) {
        setMode(Mode::PLAY_ON, -1);
        words.push_back("drop_ball");
      }
      break;
    }
    case Mode::PLAY_ON:
      break;
  }
  return words;
}

}  // namespace practice
