// The texts of the commands the online coach sends to the simulator server.
//
// Each command kind is a small value class derived from `CoachCommand` that writes its
// s-expression text to a stream; a command whose data is invalid writes nothing (and says why
// on stderr), so the sender sees an empty text. Command objects are short-lived: built, rendered
// once, dropped. `CoachSayCommand` keeps a reference to the caller's text, which must outlive it.
// Single-threaded.
#ifndef LUMO_COACH_COACH_COMMAND_H
#define LUMO_COACH_COACH_COMMAND_H

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "lumo/graphic/team_graphic.h"

namespace lumo {

class CoachCommand {
 public:
  enum Type {
    INIT = 0,
    BYE = 1,
    CHECK_BALL = 2,
    LOOK = 3,
    TEAM_NAMES = 4,
    EYE = 5,
    CHANGE_PLAYER_TYPE = 6,
    CHANGE_PLAYER_TYPES = 7,
    SAY = 8,
    TEAM_GRAPHIC = 9,
    COMPRESSION = 10,
    DONE = 11,
  };

  virtual ~CoachCommand() = default;
  virtual Type type() const = 0;
  // Writes the command text (nothing when the command's data is invalid).
  virtual std::ostream& toStr(std::ostream& to) const = 0;
  // The command's name, such as "init".
  virtual std::string name() const = 0;

 protected:
  CoachCommand() = default;
};

// "(init TEAM [COACH] (version V))": registration as the coach of a team.
class CoachInitCommand : public CoachCommand {
 public:
  // An empty coach name leaves it out of the text.
  CoachInitCommand(const std::string& team_name, double version,
                   const std::string& coach_name = "");
  Type type() const override { return INIT; }
  std::ostream& toStr(std::ostream& to) const override;
  std::string name() const override { return "init"; }

 private:
  std::string M_team_name;
  double M_version;
  std::string M_coach_name;
};

class CoachByeCommand : public CoachCommand {
 public:
  Type type() const override { return BYE; }
  std::ostream& toStr(std::ostream& to) const override { return to << "(bye)"; }
  std::string name() const override { return "bye"; }
};

class CoachCheckBallCommand : public CoachCommand {
 public:
  Type type() const override { return CHECK_BALL; }
  std::ostream& toStr(std::ostream& to) const override { return to << "(check_ball)"; }
  std::string name() const override { return "check_ball"; }
};

class CoachLookCommand : public CoachCommand {
 public:
  Type type() const override { return LOOK; }
  std::ostream& toStr(std::ostream& to) const override { return to << "(look)"; }
  std::string name() const override { return "look"; }
};

class CoachTeamNamesCommand : public CoachCommand {
 public:
  Type type() const override { return TEAM_NAMES; }
  std::ostream& toStr(std::ostream& to) const override { return to << "(team_names)"; }
  std::string name() const override { return "team_names"; }
};

class CoachEyeCommand : public CoachCommand {
 public:
  explicit CoachEyeCommand(bool on) : M_on(on) {}
  Type type() const override { return EYE; }
  std::ostream& toStr(std::ostream& to) const override;
  std::string name() const override { return "eye"; }

 private:
  bool M_on;
};

// "(change_player_type UNUM TYPE)". The type id is checked against the number of player types
// when written; the uniform number is the caller's to check.
class CoachChangePlayerTypeCommand : public CoachCommand {
 public:
  CoachChangePlayerTypeCommand(int unum, int type) : M_unum(unum), M_type(type) {}
  Type type() const override { return CHANGE_PLAYER_TYPE; }
  std::ostream& toStr(std::ostream& to) const override;
  std::string name() const override { return "change_player_type"; }

 private:
  int M_unum;
  int M_type;
};

// "(change_player_types (UNUM TYPE)...)": several changes in one command.
class CoachChangePlayerTypesCommand : public CoachCommand {
 public:
  CoachChangePlayerTypesCommand(int unum, int type);
  explicit CoachChangePlayerTypesCommand(const std::vector<std::pair<int, int>>& types);
  Type type() const override { return CHANGE_PLAYER_TYPES; }
  std::ostream& toStr(std::ostream& to) const override;
  std::string name() const override { return "change_player_types"; }

  // Adds a (uniform number, type id) pair; an invalid pair is refused, a uniform number already
  // in the list gets the new type in place. Each case but a plain append is reported on stderr.
  void add(int unum, int type);

  const std::vector<std::pair<int, int>>& types() const { return M_types; }

 private:
  std::vector<std::pair<int, int>> M_types;
};

// "(say MESSAGE)". Keeps a reference to `message`, which must outlive the command.
class CoachSayCommand : public CoachCommand {
 public:
  explicit CoachSayCommand(const std::string& message) : M_message(message) {}
  // A temporary would leave the reference dangling.
  explicit CoachSayCommand(std::string&&) = delete;
  Type type() const override { return SAY; }
  std::ostream& toStr(std::ostream& to) const override { return to << "(say " << M_message << ')'; }
  std::string name() const override { return "say"; }

 private:
  const std::string& M_message;
};

// "(team_graphic (X Y "line" ...))" from up to 8 XPM lines of up to 8 characters; longer input
// is cut (and reported) at construction.
class CoachTeamGraphicCommand : public CoachCommand {
 public:
  CoachTeamGraphicCommand(unsigned int x, unsigned int y,
                          const std::vector<std::string>& xpm_lines);
  Type type() const override { return TEAM_GRAPHIC; }
  std::ostream& toStr(std::ostream& to) const override;
  std::string name() const override { return "team_graphic"; }

  const std::vector<std::string>& xpmLines() const { return M_xpm_lines; }

 private:
  unsigned int M_x;
  unsigned int M_y;
  std::vector<std::string> M_xpm_lines;
};

class CoachCompressionCommand : public CoachCommand {
 public:
  explicit CoachCompressionCommand(int level) : M_level(level) {}
  Type type() const override { return COMPRESSION; }
  std::ostream& toStr(std::ostream& to) const override;
  std::string name() const override { return "compression"; }

 private:
  int M_level;
};

class CoachDoneCommand : public CoachCommand {
 public:
  Type type() const override { return DONE; }
  std::ostream& toStr(std::ostream& to) const override { return to << "(done)"; }
  std::string name() const override { return "done"; }
};

// The free-form message the coach sends: "(say (freeform "MESSAGE"))" from protocol version 7
// on, the plain say command "(say MESSAGE)" below it.
std::string freeformSayText(double version, const std::string& message);

// The upload of one logo tile: "(team_graphic (X Y " + the tile's XPM text + "))".
std::string teamGraphicTileText(int x, int y, const TeamGraphic::XpmTile& tile);

}  // namespace lumo

#endif
