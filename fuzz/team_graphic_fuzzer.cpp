// The team_graphic tile message: every line of the input is one tile message added to the
// same picture, which is then checked and rendered.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "lumo/graphic/team_graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumo::TeamGraphic graphic;
  for (const std::string& line : lumo_fuzz::splitWords(data, size)) {
    graphic.parse(line.c_str());
  }
  graphic.isValid();
  std::ostringstream out;
  graphic.print(out);
  return 0;
}
