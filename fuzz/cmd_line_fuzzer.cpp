// The command line: the input is split into arguments at zero bytes and newlines, handed to
// the reader like the process arguments (the first word is the program name) and read into
// the coach's two option groups in the coach's order; then the team coach reads the same
// arguments as it does at start (options, configuration file, version check, logo).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "coach_options.h"
#include "fuzz_coach.h"
#include "fuzz_input.h"
#include "lumo/client/basic_client.h"
#include "lumo/param/cmd_line_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = lumo_fuzz::splitWords(data, size);
  std::vector<const char*> argv;
  for (const std::string& w : words) {
    argv.push_back(w.c_str());
  }
  argv.push_back(nullptr);

  lumo_fuzz::CoachOptions options;
  lumo::CmdLineParser parser(static_cast<int>(words.size()), argv.data());
  parser.parse(options.system_map);
  parser.parse(options.coach_map);
  parser.count("team_name");

  std::ostringstream out;
  parser.print(out);
  options.system_map.printHelp(out, true);
  options.coach_map.printHelp(out, true);
  options.coach_map.printValues(out);

  lumo::BasicClient client;
  lumo_fuzz::FuzzCoach coach;
  coach.init(&client, static_cast<int>(words.size()), argv.data());
  return 0;
}
