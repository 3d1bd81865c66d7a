/*
 * Turns coach commands into the parenthesised text the simulator server reads. Each toStr appends
 * to the caller's stream and returns it, and sending is left to the agent. Player type ids are
 * checked against PlayerParam at the moment of the call, so the same id can be accepted or refused
 * depending on the parameters then loaded. Oversized logo tiles are cut when the command is built,
 * not when it is written. The two free functions at the end give finished strings for callers that
 * bypass the command classes.
 */
#include "lumo/coach/coach_command.h"

#include <iostream>
#include <sstream>

#include "lumo/game/uniform_number.h"
#include "lumo/params/player_param.h"

namespace lumo {

namespace {

constexpr std::size_t MAX_XPM_LINES = 8;
constexpr std::size_t MAX_XPM_LINE_LENGTH = 8;

// The upper bound is exclusive: with 18 types, ids 0 to 17 are valid.
bool validType(int type) { return 0 <= type && type < PlayerParam::instance().playerTypes(); }

}  // namespace

CoachInitCommand::CoachInitCommand(const std::string& team_name, double version,
                                   const std::string& coach_name)
    : M_team_name(team_name), M_version(version), M_coach_name(coach_name) {}

std::ostream& CoachInitCommand::toStr(std::ostream& to) const {
  to << "(init " << M_team_name;
  // The separating space belongs to the optional name, so "(init TEAM (version 7))" has no double
  // space when the name is empty.
  if (!M_coach_name.empty()) {
    to << ' ' << M_coach_name;
  }
  return to << " (version " << M_version << "))";
}

std::ostream& CoachEyeCommand::toStr(std::ostream& to) const {
  return to << (M_on ? "(eye on)" : "(eye off)");
}

std::ostream& CoachChangePlayerTypeCommand::toStr(std::ostream& to) const {
  // Returning before anything is written leaves the text empty, which sendCommand reports as
  // false.
  if (!validType(M_type)) {
    std::cerr << "CoachChangePlayerTypeCommand: illegal type Id" << M_type << std::endl;
    return to;
  }
  return to << "(change_player_type " << M_unum << ' ' << M_type << ')';
}

CoachChangePlayerTypesCommand::CoachChangePlayerTypesCommand(int unum, int type) {
  add(unum, type);
}

CoachChangePlayerTypesCommand::CoachChangePlayerTypesCommand(
    const std::vector<std::pair<int, int>>& types) {
  M_types.reserve(types.size());
  // Going through add applies the same checks and merging as single additions: {(2, 1), (2, 4)}
  // ends as the single pair (2, 4).
  for (const auto& t : types) {
    add(t.first, t.second);
  }
}

void CoachChangePlayerTypesCommand::add(int unum, int type) {
  if (!validUnum(unum)) {
    std::cerr << "CoachChangePlayerTypesCommand::add() Illegal player number " << unum << std::endl;
    return;
  }
  if (!validType(type)) {
    std::cerr << "CoachChangePlayerTypesCommand::add() Illegal player type id " << type
              << std::endl;
    return;
  }
  // Keeps at most one pair per uniform number, so the command never asks for two types for one
  // player. A replaced pair keeps its position.
  for (auto& t : M_types) {
    if (t.first == unum) {
      std::cerr << "CoachChangePlayerTypesCommand::add() unum " << unum
                << " is already registered. overwritten." << std::endl;
      t.second = type;
      return;
    }
  }
  M_types.emplace_back(unum, type);
}

std::ostream& CoachChangePlayerTypesCommand::toStr(std::ostream& to) const {
  if (M_types.empty()) {
    std::cerr << "CoachChangePlayerTypesCommand::toStr()  Empty data!" << std::endl;
    return to;
  }
  to << "(change_player_types ";
  for (const auto& t : M_types) {
    // The number of player types may have changed since the pair was added.
    if (validUnum(t.first) && validType(t.second)) {
      to << '(' << t.first << ' ' << t.second << ')';
    }
  }
  return to << ')';
}

CoachTeamGraphicCommand::CoachTeamGraphicCommand(unsigned int x, unsigned int y,
                                                 const std::vector<std::string>& xpm_lines)
    : M_x(x), M_y(y), M_xpm_lines(xpm_lines) {
  if (M_xpm_lines.size() > MAX_XPM_LINES) {
    std::cerr << "team_graphic: xpm over flow" << std::endl;
    M_xpm_lines.resize(MAX_XPM_LINES);
  }
  // Runs after the surplus lines are gone, so only lines that are kept get checked. Short lines
  // and short tiles are not padded.
  for (auto& line : M_xpm_lines) {
    if (line.size() > MAX_XPM_LINE_LENGTH) {
      std::cerr << "team_graphic: xpm line over flow" << std::endl;
      line.resize(MAX_XPM_LINE_LENGTH);
    }
  }
}

std::ostream& CoachTeamGraphicCommand::toStr(std::ostream& to) const {
  // Two lines "ab" and "cd" at (0, 1) give (team_graphic (0 1 "ab" "cd")).
  to << "(team_graphic (" << M_x << ' ' << M_y;
  for (const auto& line : M_xpm_lines) {
    to << " \"" << line << '"';
  }
  return to << "))";
}

std::ostream& CoachCompressionCommand::toStr(std::ostream& to) const {
  // The level is written unchecked; sendSettingCommands keeps it within 1 to 9.
  return to << "(compression " << M_level << ')';
}

std::string freeformSayText(double version, const std::string& message) {
  if (version >= 7.0) {
    return "(say (freeform \"" + message + "\"))";
  }
  std::ostringstream os;
  // The command only refers to message, which is the caller's string and outlives this statement.
  // For version 6 and "hi" the result is "(say hi)".
  CoachSayCommand(message).toStr(os);
  return os.str();
}

std::string teamGraphicTileText(int x, int y, const TeamGraphic::XpmTile& tile) {
  std::ostringstream os;
  os << "(team_graphic (" << x << ' ' << y << ' ';
  tile.print(os);
  os << "))";
  return os.str();
}

}  // namespace lumo
