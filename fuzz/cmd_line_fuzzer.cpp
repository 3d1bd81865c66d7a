// The command line: the input is split into arguments at zero bytes and newlines, handed to
// the reader like the process arguments (the first word is the program name) and read
// into two option groups in turn.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "lumo/param/cmd_line_parser.h"
#include "lumo/param/param_map.h"
#include "option_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = lumo_fuzz::splitWords(data, size);
  std::vector<const char*> argv;
  for (const std::string& w : words) {
    argv.push_back(w.c_str());
  }
  argv.push_back(nullptr);

  lumo_fuzz::OptionValues first_values;
  lumo_fuzz::OptionValues second_values;
  lumo::ParamMap first("System options");
  lumo::ParamMap second("Coach options");
  lumo_fuzz::registerOptions(first, first_values);
  second.add()("team_name", "t", &second_values.host)("goalie", "g", &second_values.verbose)(
      "use_team_graphic", "", lumo::BoolSwitch(&second_values.help));

  lumo::CmdLineParser parser(static_cast<int>(words.size()), argv.data());
  parser.parse(first);
  parser.parse(second);
  parser.count("port");

  std::ostringstream out;
  parser.print(out);
  first.printHelp(out, true);
  first.printValues(out);
  second.printHelp(out, false);
  return 0;
}
