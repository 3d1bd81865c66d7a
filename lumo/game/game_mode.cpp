/*
 * Turns the referee's words into a play-mode type and a side, keeps the current mode with its
 * time, and answers questions about it. parse looks a word up in a table built once and otherwise
 * tries it as a goal announcement. update stores the result unless the word is unknown or only
 * repeats a goalie catch as a free kick. The stopped-clock test, the server code and the printed
 * text come from TYPE_INFO, which is indexed by the type's value, so its rows must follow the
 * order of the enum.
 */
#include "lumo/game/game_mode.h"

#include <cctype>
#include <climits>
#include <unordered_map>

namespace lumo {

namespace {

using ModeEntry = std::pair<GameMode::Type, SideID>;
using RefereeTable = std::unordered_map<std::string, ModeEntry>;

// emplace keeps the first entry for a word, so adding the same word again further down has no
// effect.
RefereeTable buildRefereeTable() {
  RefereeTable t;
  const auto add = [&t](const char* word, GameMode::Type type, SideID side) {
    t.emplace(word, ModeEntry(type, side));
  };
  // "kick_in" yields "kick_in_l" for LEFT and "kick_in_r" for RIGHT. The temporary strings live
  // until add returns, by which time the table holds its own copy of the word.
  const auto addPair = [&add](const std::string& stem, GameMode::Type type) {
    add((stem + "_l").c_str(), type, LEFT);
    add((stem + "_r").c_str(), type, RIGHT);
  };

  add("before_kick_off", GameMode::BeforeKickOff, NEUTRAL);
  // The winner named in a penalty_winner word is not kept: both words give TimeOver with a neutral
  // side.
  for (const char* w : {"time_over", "time_up", "time_up_without_a_team", "penalty_winner_l",
                        "penalty_winner_r", "penalty_draw"}) {
    add(w, GameMode::TimeOver, NEUTRAL);
  }
  add("play_on", GameMode::PlayOn, NEUTRAL);
  add("drop_ball", GameMode::PlayOn, NEUTRAL);
  addPair("kick_off", GameMode::KickOff);
  addPair("kick_in", GameMode::KickIn);
  addPair("free_kick", GameMode::FreeKick);
  // The fouled team gets the free kick.
  add("foul_l", GameMode::FreeKick, RIGHT);
  add("foul_r", GameMode::FreeKick, LEFT);
  addPair("corner_kick", GameMode::CornerKick);
  addPair("goal_kick", GameMode::GoalKick);
  addPair("offside", GameMode::OffSide);
  addPair("penalty_kick", GameMode::PenaltyKick);
  add("first_half_over", GameMode::HalfTime, NEUTRAL);
  add("half_time", GameMode::HalfTime, NEUTRAL);
  add("pause", GameMode::Pause, NEUTRAL);
  add("human_judge", GameMode::HumanJudge, NEUTRAL);
  // Unlike foul_l and foul_r above, these words keep the side they name. isTeamsSetPlay reverses
  // it when it decides who gets the ball.
  addPair("foul_charge", GameMode::FoulCharge);
  addPair("foul_push", GameMode::FoulPush);
  addPair("foul_multiple_attack", GameMode::FoulMultipleAttack);
  addPair("foul_ballout", GameMode::FoulBallOut);
  addPair("back_pass", GameMode::BackPass);
  addPair("free_kick_fault", GameMode::FreeKickFault);
  addPair("catch_fault", GameMode::CatchFault);
  addPair("indirect_free_kick", GameMode::IndirectFreeKick);
  addPair("penalty_setup", GameMode::PenaltySetup);
  addPair("penalty_ready", GameMode::PenaltyReady);
  addPair("penalty_taken", GameMode::PenaltyTaken);
  addPair("penalty_miss", GameMode::PenaltyMiss);
  addPair("penalty_score", GameMode::PenaltyScore);
  addPair("penalty_onfield", GameMode::PenaltyOnfield);
  addPair("penalty_foul", GameMode::PenaltyFoul);
  addPair("goalie_catch_ball", GameMode::GoalieCatch);
  add("time_extended", GameMode::TimeExtended, NEUTRAL);
  return t;
}

const RefereeTable& refereeTable() {
  // Built on the first call and then shared by all GameMode objects; the language guarantees a
  // single initialisation.
  static const RefereeTable table = buildRefereeTable();
  return table;
}

// The optionally signed decimal integer at the start of text after any blanks; 0 without
// digits. Values beyond the range of int stick to its limits.
int readScore(const char* text) {
  // The cast is needed because isspace and isdigit are undefined for negative char values.
  while (std::isspace(static_cast<unsigned char>(*text))) {
    ++text;
  }
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = (*text == '-');
    ++text;
  }
  long long value = 0;
  while (std::isdigit(static_cast<unsigned char>(*text))) {
    // Once value passes INT_MAX further digits are skipped, so long long cannot overflow.
    // "99999999999" stops at 9999999999 and returns INT_MAX.
    if (value <= INT_MAX) {
      value = value * 10 + (*text - '0');
    }
    ++text;
  }
  if (negative) {
    value = -value;
  }
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

struct TypeInfo {
  const char* text;
  // Equal codes in both columns mean that the side does not matter, as for before_kick_off (1, 1).
  // For kick_off LEFT gives 4, and RIGHT or NEUTRAL gives 5.
  int code_left;
  int code_other;
  bool clock_stops;
};

// Per type: print text, server codes (left side / right or neutral), clock standing still.
constexpr TypeInfo TYPE_INFO[] = {
    {" before_kick_off", 1, 1, true},
    {" game_over", 2, 2, false},
    {" play_on", 3, 3, false},
    {" kick_off", 4, 5, false},
    {" kick_in", 6, 7, false},
    {" free_kick", 8, 9, false},
    {" corner_kick", 10, 11, false},
    {" goal_kick", 12, 13, false},
    {"goal_?", 14, 15, true},
    {" offside", 17, 18, true},
    {" Unexpected playmode", 19, 20, false},
    {" half_time", 21, 21, false},
    {" Unexpected playmode", 22, 22, false},
    {" Unexpected playmode", 23, 23, false},
    {" foul_charge", 24, 25, true},
    {" foul_push", 26, 27, true},
    {" Unexpected playmode", 28, 29, false},
    {" Unexpected playmode", 30, 31, false},
    {" back_pass", 32, 33, true},
    {" free_kick_fault", 34, 35, true},
    {" catch_fault", 36, 37, true},
    {" indirect_free_kick", 38, 39, false},
    {" penalty_setup_", 40, 41, false},
    {" penalty_ready", 42, 43, false},
    {"penalty_taken", 44, 45, false},
    {"penalty_miss", 46, 47, false},
    {"penalty_score", 48, 49, false},
    {"penalty_onfield_l", 50, 50, false},
    {"penalty_foul_l", 50, 50, false},
    {" goalie_catch", 50, 50, false},
    {" time_extend", 50, 50, false},
    {" Unexpected playmode", 50, 50, false},
};
// Checks the number of rows only. Two swapped rows would still compile and give wrong codes and
// texts.
static_assert(sizeof(TYPE_INFO) / sizeof(TYPE_INFO[0]) == GameMode::MaxMode + 1,
              "one entry per play-mode type");

// Returns null for a value outside the enum, so the table is never indexed out of range; callers
// supply their own fallback.
const TypeInfo* infoOf(GameMode::Type type) {
  if (type < GameMode::BeforeKickOff || type > GameMode::MaxMode) {
    return nullptr;
  }
  return &TYPE_INFO[type];
}

}  // namespace

// Not a pure lookup: "goal_l_3" also sets M_score_left to 3 before returning AfterGoal and LEFT.
// An unknown word gives MaxMode and NEUTRAL and leaves the scores alone.
std::pair<GameMode::Type, SideID> GameMode::parse(const std::string& word) {
  const RefereeTable& table = refereeTable();
  const auto it = table.find(word);
  if (it != table.end()) {
    return it->second;
  }

  // Goal announcements carry the scorer's new score: "goal_l_3". The seventh character is
  // skipped unread; a bare "goal_l" announces the goal without a score.
  const bool left = word.compare(0, 6, "goal_l") == 0;
  const bool right = !left && word.compare(0, 6, "goal_r") == 0;
  if (left || right) {
    // A bare "goal_l" keeps the stored score. With exactly seven characters the pointer lands on
    // the terminating zero, and the score becomes 0.
    if (word.size() > 6) {
      const int score = readScore(word.c_str() + 7);
      (left ? M_score_left : M_score_right) = score;
    }
    return {AfterGoal, left ? LEFT : RIGHT};
  }
  return {MaxMode, NEUTRAL};
}

// MaxMode serves as the "unknown word" mark; in that case type, side and time all stay as they
// were.
bool GameMode::update(const std::string& word, const GameTime& time) {
  const std::pair<Type, SideID> mode = parse(word);
  if (mode.first == MaxMode) {
    return false;
  }
  // The server announces a goalie catch and then a free kick for the same side in the same
  // step; the catch is the more specific of the two.
  const bool catch_then_free_kick =
      M_type == GoalieCatch && mode.first == FreeKick && mode.second == M_side && time == M_time;
  // After "goalie_catch_ball_l", a "free_kick_l" at the same time leaves GoalieCatch in place; at
  // a later time it replaces it. The test compares with the previous M_time, so the time may be
  // overwritten only afterwards.
  if (!catch_then_free_kick) {
    M_type = mode.first;
    M_side = mode.second;
  }
  M_time = time;
  return true;
}

bool GameMode::isServerCycleStoppedMode() const {
  // Types after CatchFault answer false without a lookup. Their rows also hold false, so setting
  // clock_stops there would have no effect unless this range is widened.
  if (M_type < BeforeKickOff || M_type > CatchFault) {
    return false;
  }
  return TYPE_INFO[M_type].clock_stops;
}

// In the first group M_side is the team that gets the ball; in the second it is the team at fault,
// so the other one gets it. After "offside_l" the answer is true for RIGHT and false for LEFT.
// Pass LEFT or RIGHT: NEUTRAL differs from either side and would give true in the second group.
// Open play and the penalty modes give false.
bool GameMode::isTeamsSetPlay(SideID side) const {
  switch (M_type) {
    case KickOff:
    case KickIn:
    case FreeKick:
    case CornerKick:
    case GoalKick:
    case IndirectFreeKick:
    case GoalieCatch:
      return M_side == side;
    case OffSide:
    case FoulCharge:
    case FoulPush:
    case BackPass:
    case FreeKickFault:
    case CatchFault:
      return M_side != side;
    default:
      return false;
  }
}

// A goal kick gives 12 for LEFT and 13 for RIGHT. A type outside the enum falls back to the last
// row, code 50.
int GameMode::getServerPlayMode() const {
  const TypeInfo* info = infoOf(M_type);
  if (!info) {
    return TYPE_INFO[MaxMode].code_other;
  }
  return M_side == LEFT ? info->code_left : info->code_other;
}

std::ostream& GameMode::print(std::ostream& os) const {
  const TypeInfo* info = infoOf(M_type);
  os << M_time << (info ? info->text : " Unexpected playmode");
  // NEUTRAL is tested before the sign test, so that any other positive side value prints as Left.
  if (M_side == NEUTRAL) {
    os << " Neutral";
  } else if (M_side > 0) {
    os << " Left";
  } else if (M_side == RIGHT) {
    os << " Right";
  } else {
    os << " Unknown Side";
  }
  return os << std::endl;
}

}  // namespace lumo
