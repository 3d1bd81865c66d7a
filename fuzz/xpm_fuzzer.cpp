// An XPM file: the input is written to a file and read as the team logo; the tiles are then
// rendered as the coach sends them, and every tile command must be well formed. The input's lines
// are also handed over as an XPM array.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "command_check.h"
#include "fuzz_input.h"
#include "lumo/graphic/team_graphic.h"
#include "tests/support/scratch_dir.h"

namespace {

// Renders the picture and every tile command as the coach sends it; each must be well formed.
void render(const lumo::TeamGraphic& graphic) {
  std::ostringstream out;
  graphic.isValid();
  graphic.print(out);
  for (const auto& tile : graphic.tiles()) {
    std::ostringstream command;
    command << "(team_graphic (" << tile.first.first << ' ' << tile.first.second << ' ';
    tile.second->print(command);
    command << "))";
    lumo_fuzz::checkCommand(command.str() + '\0');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lumo_test::ScratchDir dir;
  static const std::string path = dir.file("logo.xpm");
  if (!lumo_test::writeWholeFile(path, data, size)) {
    std::abort();
  }

  lumo::TeamGraphic from_file;
  from_file.readXpmFile(path);
  render(from_file);

  // The array holds the lines followed by enough null entries for the largest picture the
  // values line may announce, as the caller must guarantee.
  std::vector<std::string> lines = lumo_fuzz::splitWords(data, size);
  std::vector<const char*> xpm;
  for (const std::string& line : lines) {
    xpm.push_back(line.c_str());
  }
  xpm.resize(xpm.size() + 1 + lumo::TeamGraphic::MAX_COLOR + lumo::TeamGraphic::MAX_HEIGHT,
             nullptr);
  lumo::TeamGraphic from_array;
  from_array.createXpmTiles(xpm.data());
  render(from_array);
  return 0;
}
