// The configuration file: the input is written to a file and read into the coach options
// with the coach's delimiters, once without and once with a section prefix.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "coach_options.h"
#include "lumo/param/conf_file_parser.h"
#include "temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lumo_fuzz::TempFile file("/tmp/lumo_conf_fuzz_XXXXXX");
  file.write(data, size);

  lumo_fuzz::CoachOptions options;
  lumo::ConfFileParser plain(file.path(), ":=");
  plain.parse(options.coach_map);
  lumo::ConfFileParser sectioned(file.path(), ":=", "coach");
  sectioned.parse(options.coach_map);

  std::ostringstream out;
  options.coach_map.printValues(out);
  return 0;
}
