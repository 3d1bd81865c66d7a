// Reader of the program's command-line arguments.
//
// The arguments are kept in a list; each parse() takes out the options the given map knows,
// so several maps can be parsed in turn and what is left at the end are the unsupported
// options and the positional arguments. Single-threaded.
#ifndef LUMO_PARAM_CMD_LINE_PARSER_H
#define LUMO_PARAM_CMD_LINE_PARSER_H

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "lumo/param/param_parser.h"

namespace lumo {

class CmdLineParser : public ParamParser {
 private:
  std::list<std::string> M_args;
  std::vector<std::string> M_positional_args;
  std::vector<std::string> M_parsed_option_names;

 public:
  // Takes the process arguments after the program name, splitting "-x=value" forms into
  // name and value.
  CmdLineParser(const int argc, const char* const* argv);

  // Takes the arguments as they are, without splitting.
  explicit CmdLineParser(const std::list<std::string>& args);

  // Takes every option the map knows out of the argument list; true when none is left.
  bool parse(ParamMap& param_map) override;

  // Rebuilds the list of remaining arguments that do not look like options.
  void parsePositional();

  // How many times the option of that long name was taken.
  int count(const std::string& long_name) const;

  // Writes every remaining argument followed by one blank.
  std::ostream& print(std::ostream& os) const;

  const std::list<std::string>& args() const { return M_args; }
  const std::vector<std::string>& positionalArgs() const { return M_positional_args; }
  const std::vector<std::string>& parsedOptionNames() const { return M_parsed_option_names; }
};

}  // namespace lumo

#endif
