// The reading of an online coach's command texts the way the simulator reads them: the command
// name is the leading word alone (what follows it matters only to the commands that read
// arguments), numbers are read as C's scanf reads them (a number ends where its digits end,
// anything after the arguments but the closing parenthesis is ignored), a free-form say is
// one string of the coach language's characters within the size limit, and a logo tile is an
// XPM image read string by string. Free functions on text; no state.
#ifndef PRACTICE_SERVER_COACH_COMMANDS_H
#define PRACTICE_SERVER_COACH_COMMANDS_H

#include <string>
#include <vector>

namespace practice {

// The command's name: the first word after the opening parenthesis (letters, digits and
// "-.+*/?<>_", at most 127), or empty when the text does not start so.
std::string coachCommandName(const std::string& text);

// "(change_player_type U T)": the numbers read; or "(change_player_type U goalie...)", where
// only the first six letters count. `form` is what was found.
enum class TypeChangeForm { TYPE, GOALIE, ILLEGAL };
TypeChangeForm readTypeChange(const std::string& text, int* unum, int* type);

// "(eye on)" / "(eye off)": the word read (any word without blanks and parentheses), or false
// when there is none.
bool readEyeWord(const std::string& text, std::string* word);

// "(compression L)": the level read, or false.
bool readCompressionLevel(const std::string& text, int* level);

// "(say (freeform "TEXT"))" of protocol 7 and later: the text, when the message is a
// free-form message of the allowed characters (letters, digits, blanks and "().+-*/?<>_")
// and at most `size_max` long. Messages of the rest of the coach language are not read here.
bool readFreeformSay(const std::string& text, int size_max, std::string* message);

// "(say TEXT)" of the protocols before 7: the text as the simulator keeps it (cut at
// `size_max`, else without its last closing parenthesis), or false when nothing is read.
bool readOldSay(const std::string& text, int size_max, std::string* message);

// "(team_graphic (X Y ...": the tile's place read as unsigned numbers (a negative one wraps
// around), or false.
bool readTileLocation(const std::string& text, unsigned int* x, unsigned int* y);

// The XPM image of a tile upload, read from its first double quote: the header of four
// numbers, then as many colour strings as the header names, then as many rows, each exactly
// width × characters per pixel long. Strings beyond those are not read.
struct XpmImage {
  bool valid = false;
  int width = 0;
  int height = 0;
  std::vector<std::string> strings;  // the header as read, the colours, the rows
};
XpmImage readXpm(const std::string& text);

}  // namespace practice

#endif
