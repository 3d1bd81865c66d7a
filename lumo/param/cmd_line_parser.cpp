/*
 * Turns the process arguments into a list and lets parameter maps consume the options they know.
 * Each parse() erases what it applied and leaves the rest in order, so a later map sees only what
 * earlier ones did not take. The positional list is then rebuilt from the remainder.
 */
#include "lumo/param/cmd_line_parser.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "lumo/param/param_map.h"

namespace lumo {

namespace {

bool looks_like_option(const std::string& arg) {
  return arg.compare(0, 2, "--") == 0 || (arg.size() >= 2 && arg[0] == '-');
}

}  // namespace

CmdLineParser::CmdLineParser(const int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) {
      continue;
    }
    const std::string arg = argv[i];
    if (arg == "=") {
      continue;
    }

    // "--port=60=1" splits at the first '=' into "--port" and "60=1". Kept whole are "=5",
    // "--port=", words without a leading dash, and arguments with a quote before the '='.
    const std::string::size_type eq = arg.find('=');
    const bool keep_whole = eq == std::string::npos || eq == 0 || eq == arg.size() - 1 ||
                            arg[0] != '-' || arg.find_first_of("\"'") < eq;
    if (keep_whole) {
      M_args.push_back(arg);
    } else {
      M_args.push_back(arg.substr(0, eq));
      M_args.push_back(arg.substr(eq + 1));
    }
  }
}

CmdLineParser::CmdLineParser(const std::list<std::string>& args) : M_args(args) {}

bool CmdLineParser::parse(ParamMap& param_map) {
  auto it = M_args.begin();
  while (it != M_args.end()) {
    const std::string& arg = *it;

    std::string name;
    bool is_long = false;
    if (arg.compare(0, 2, "--") == 0) {
      name = arg.substr(2);
      is_long = true;
    } else if (arg.size() >= 2 && arg[0] == '-') {
      name = arg.substr(1);
    } else {
      ++it;
      continue;
    }

    if (name.empty()) {
      std::cerr << "***ERROR*** CmdLineParser. Empty parameter name" << std::endl;
      ++it;
      continue;
    }

    // An unknown option stays in the list for another map. Its value, if any, is then looked at as
    // an argument of its own.
    const ParamPtr param = is_long ? param_map.findLongName(name) : param_map.findShortName(name);
    if (!param) {
      ++it;
      continue;
    }

    if (param->isSwitch()) {
      param->analyze("");
      // Recorded under the long name even when the short one was given, so count() finds both
      // spellings.
      M_parsed_option_names.push_back(param->longName());
      it = M_args.erase(it);
      continue;
    }

    // The next argument is taken as the value even if it starts with a dash, so "-x -5" can pass
    // -5.
    const auto value_it = std::next(it);
    if (value_it == M_args.end()) {
      std::cerr << "***ERROR*** CmdLineParser. No value for [--" << name << "]" << std::endl;
      ++it;
      continue;
    }

    if (!param->analyze(*value_it)) {
      std::cerr << "***ERROR*** CmdLineParser. Invalid value. name=[" << name << "] value=["
                << *value_it << "]" << std::endl;
      // Name and rejected value both stay in the list, and the value is examined next, as it may
      // be an option itself.
      it = value_it;
      continue;
    }

    M_parsed_option_names.push_back(param->longName());
    it = M_args.erase(it, std::next(value_it));
  }

  parsePositional();
  return M_args.empty();
}

void CmdLineParser::parsePositional() {
  // parse() may run once per map, so the result of the previous run is dropped first.
  M_positional_args.clear();
  for (const std::string& arg : M_args) {
    if (!looks_like_option(arg)) {
      M_positional_args.push_back(arg);
    }
  }
}

int CmdLineParser::count(const std::string& long_name) const {
  return static_cast<int>(
      std::count(M_parsed_option_names.begin(), M_parsed_option_names.end(), long_name));
}

std::ostream& CmdLineParser::print(std::ostream& os) const {
  for (const std::string& arg : M_args) {
    os << arg << ' ';
  }
  return os << std::flush;
}

}  // namespace lumo
