// The configuration file: the input is written to a file and read with the coach's
// delimiters, once without and once with a section prefix.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "lumo/param/conf_file_parser.h"
#include "lumo/param/param_map.h"
#include "option_map.h"

namespace {

// One file per process, rewritten for every input.
const std::string& configPath() {
  static const std::string path = [] {
    char name[] = "/tmp/lumo_conf_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
      std::perror("mkstemp");
      std::abort();
    }
    close(fd);
    return std::string(name);
  }();
  return path;
}

struct RemoveFile {
  ~RemoveFile() { std::remove(configPath().c_str()); }
} remove_file_at_exit;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(configPath().c_str(), "wb");
  if (!file) {
    std::perror("fopen");
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::perror("fwrite");
    std::abort();
  }
  std::fclose(file);

  lumo_fuzz::OptionValues values;
  lumo::ParamMap map("Coach options");
  lumo_fuzz::registerOptions(map, values);

  lumo::ConfFileParser plain(configPath(), ":=");
  plain.parse(map);
  lumo::ConfFileParser sectioned(configPath(), ":=", "coach");
  sectioned.parse(map);

  std::ostringstream out;
  map.printValues(out);
  return 0;
}
