// The team logo as a grid of 8 x 8 pixel XPM tiles.
//
// `TeamGraphic` reads an XPM picture (from a file or from an XPM array in memory), checks it
// against the server's limits, cuts it into tiles and renders each tile as the XPM text of one
// upload command. It can also be grown tile by tile from the server's team-graphic messages.
// Colour lines are shared (reference-counted) between the picture and its tiles; tiles are
// shared with whoever holds them and never change after creation. Single-threaded.
#ifndef LUMO_GRAPHIC_TEAM_GRAPHIC_H
#define LUMO_GRAPHIC_TEAM_GRAPHIC_H

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

class TeamGraphic {
 public:
  static constexpr int MAX_WIDTH = 256;
  static constexpr int MAX_HEIGHT = 64;
  static constexpr int TILE_SIZE = 8;
  static constexpr int MAX_COLOR = 256;

  using ColorCont = std::vector<std::shared_ptr<const std::string>>;

  // One tile: its size, the colour lines it uses (shared with the picture) and its pixel rows.
  class XpmTile {
   public:
    XpmTile(int width, int height, int cpp);

    int width() const { return M_width; }
    int height() const { return M_height; }
    int cpp() const { return M_cpp; }
    const ColorCont& colors() const { return M_colors; }
    const std::vector<std::string>& lines() const { return M_lines; }

    void addColor(std::shared_ptr<const std::string> color) {
      M_colors.push_back(std::move(color));
    }
    void addLine(const std::string& line) { M_lines.push_back(line); }

    // Writes the tile's XPM text: the quoted values line, then each colour line and each row
    // quoted, separated by single blanks; no line breaks.
    std::ostream& print(std::ostream& os) const;

   private:
    int M_width;
    int M_height;
    int M_cpp;
    ColorCont M_colors;
    std::vector<std::string> M_lines;
  };

  using Index = std::pair<int, int>;  // (column, row)
  using Map = std::map<Index, std::shared_ptr<const XpmTile>>;

  TeamGraphic();

  // Reads an XPM file and builds the tiles. On failure reports on stderr, returns false and
  // leaves the picture unchanged unless the failure comes from `createXpmTiles` after its checks.
  bool readXpmFile(const std::string& path);

  // Builds the picture from an XPM array: the values line, the colour lines and the pixel rows,
  // 1 + colours + height zero-terminated strings. Replaces any earlier content on success.
  bool createXpmTiles(const char* const* xpm);

  // Adds one tile from a server message "(team_graphic_l (col row "8 8 N 1" ... ))" (or _r).
  bool parse(const char* msg);

  // The first colour line of the picture equal to `str`, or null.
  std::shared_ptr<const std::string> findColor(const std::string& str) const;

  // True when the tiles form a full grid of a non-empty picture.
  bool isValid() const;

  void clear();

  // Writes every tile in map order as "(col row <tile text>)" and a newline.
  std::ostream& print(std::ostream& os) const;

  int width() const { return M_width; }
  int height() const { return M_height; }
  int cpp() const { return M_cpp; }
  const ColorCont& colors() const { return M_colors; }
  const Map& tiles() const { return M_tiles; }

 private:
  int M_width;
  int M_height;
  int M_cpp;
  ColorCont M_colors;
  Map M_tiles;
};

}  // namespace lumo

#endif
