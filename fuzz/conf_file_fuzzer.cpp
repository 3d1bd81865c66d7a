// The configuration file: the input is written to a file and read into the coach options
// with the coach's delimiters, once without and once with a section prefix.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "coach_options.h"
#include "lumo/param/conf_file_parser.h"
#include "tests/support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lumo_test::ScratchDir dir;
  static const std::string path = dir.file("coach.conf");
  if (!lumo_test::writeWholeFile(path, data, size)) {
    std::abort();
  }

  lumo_fuzz::CoachOptions options;
  lumo::ConfFileParser plain(path, ":=");
  plain.parse(options.coach_map);
  lumo::ConfFileParser sectioned(path, ":=", "coach");
  sectioned.parse(options.coach_map);

  std::ostringstream out;
  options.coach_map.printValues(out);
  return 0;
}
