// The command line of real_match: a scenario's settings.
#ifndef TOOLS_REAL_MATCH_OPTIONS_H
#define TOOLS_REAL_MATCH_OPTIONS_H

#include <string>
#include <vector>

#include "tools/real_match/match_setup.h"

namespace real_match {

struct Options {
  MatchSetup setup;
  std::string name = "match";  // the name in the summary line
  bool help = false;
};

// Reads the arguments (without the program name) over the defaults; on failure returns false
// with the reason in `error`.
bool parseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

const char* usageText();

}  // namespace real_match

#endif
