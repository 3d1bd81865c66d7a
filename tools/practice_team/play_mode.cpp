#include "tools/practice_team/play_mode.h"

#include <array>

namespace practice_team {
namespace {

// Set plays named with the side of the team that takes them.
constexpr std::array<std::string_view, 8> TAKEN_BY_SIDE = {
    "kick_off_",           "kick_in_",           "free_kick_",   "corner_kick_", "goal_kick_",
    "indirect_free_kick_", "goalie_catch_ball_", "penalty_kick_"};

// Fault modes named with the side of the offending team: the other side gets the free kick.
constexpr std::array<std::string_view, 9> FAULT_BY_SIDE = {
    "offside_",   "foul_charge_",     "foul_push_",   "foul_multiple_attack_", "foul_ballout_",
    "back_pass_", "free_kick_fault_", "catch_fault_", "illegal_defense_"};

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The side letter after `prefix` when the whole name is prefix + 'l' or 'r'.
char sideAfter(std::string_view mode, std::string_view prefix) {
  if (mode.size() != prefix.size() + 1 || !startsWith(mode, prefix)) {
    return 0;
  }
  const char c = mode.back();
  return c == 'l' || c == 'r' ? c : 0;
}

}  // namespace

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::BEFORE_KICK_OFF:
      return "before_kick_off";
    case Phase::AFTER_GOAL:
      return "after_goal";
    case Phase::PLAY_ON:
      return "play_on";
    case Phase::OUR_SET_PLAY:
      return "our_set_play";
    case Phase::THEIR_SET_PLAY:
      return "their_set_play";
    case Phase::TIME_OVER:
      return "time_over";
    case Phase::UNKNOWN:
      break;
  }
  return "unknown";
}

ModeInfo classifyMode(std::string_view mode, char our_side) {
  ModeInfo info;
  if (mode == "before_kick_off") {
    info.phase = Phase::BEFORE_KICK_OFF;
    return info;
  }
  if (mode == "play_on" || mode == "drop_ball") {
    info.phase = Phase::PLAY_ON;
    return info;
  }
  if (mode == "time_over") {
    info.phase = Phase::TIME_OVER;
    return info;
  }
  if (sideAfter(mode, "goal_") != 0) {
    info.phase = Phase::AFTER_GOAL;
    return info;
  }
  for (std::string_view prefix : TAKEN_BY_SIDE) {
    const char side = sideAfter(mode, prefix);
    if (side != 0) {
      info.phase = side == our_side ? Phase::OUR_SET_PLAY : Phase::THEIR_SET_PLAY;
      info.kick_off = prefix == "kick_off_";
      info.goalie_catch = prefix == "goalie_catch_ball_";
      info.stoppage = !info.kick_off;
      return info;
    }
  }
  struct ShootOut {
    std::string_view prefix;
    ModeInfo::ShootOutStep step;
  };
  constexpr ShootOut SHOOT_OUT[] = {{"penalty_setup_", ModeInfo::ShootOutStep::SETUP},
                                    {"penalty_ready_", ModeInfo::ShootOutStep::READY},
                                    {"penalty_taken_", ModeInfo::ShootOutStep::TAKEN},
                                    {"penalty_miss_", ModeInfo::ShootOutStep::DONE},
                                    {"penalty_score_", ModeInfo::ShootOutStep::DONE}};
  for (const ShootOut& s : SHOOT_OUT) {
    const char side = sideAfter(mode, s.prefix);
    if (side != 0) {
      info.shoot_out = true;
      info.our_shot = side == our_side;
      info.shoot_out_step = s.step;
      return info;
    }
  }
  for (std::string_view prefix : FAULT_BY_SIDE) {
    if (sideAfter(mode, prefix) != 0) {
      // The free kick that follows is announced as its own mode; until then nobody takes it.
      info.phase = Phase::THEIR_SET_PLAY;
      info.stoppage = true;
      return info;
    }
  }
  return info;
}

bool modeAfterReferee(std::string_view word, std::string* mode) {
  if (word == "half_time" || word == "time_extended") {
    *mode = "before_kick_off";
    return true;
  }
  if (startsWith(word, "time_up")) {
    *mode = "time_over";
    return true;
  }
  // goal_l_3: the score of the side after a goal; the mode is goal_l.
  if (startsWith(word, "goal_") && word.size() > 7 && (word[5] == 'l' || word[5] == 'r') &&
      word[6] == '_') {
    *mode = std::string(word.substr(0, 6));
    return true;
  }
  if (classifyMode(word, 'l').phase != Phase::UNKNOWN) {
    *mode = std::string(word);
    return true;
  }
  return false;
}

}  // namespace practice_team
