/*
 * Turns XPM text into a grid of tiles and writes the tiles back as text. A file goes through
 * readXpmFile, which collects the quoted strings and hands them as a pointer array to
 * createXpmTiles; that checks the whole array, then replaces the picture. Server messages come in
 * through parse, which adds one tile per message and enlarges the picture to cover it. Both ways
 * fill M_colors and M_tiles, which isValid checks for gaps and print writes out.
 */
#include "lumo/graphic/team_graphic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace lumo {

namespace {

// A quoted string of an XPM file longer than this is treated as unreadable, so that a file that
// never closes a quote cannot make the reader collect it all.
constexpr std::size_t MAX_XPM_STRING = 64 * 1024;

// A character an XPM string may hold as it goes between the double quotes of a command to the
// server: anything but a control character other than a tab (the quote itself ends a string).
bool isXpmChar(unsigned char ch) { return (ch >= 0x20 || ch == '\t') && ch != 0x7f; }

// Skips everything up to the next double quote and collects the characters up to the closing
// one, without escape processing. False when the file ends, fails, the string grows too long or
// holds a control character other than a tab (a C string of an XPM file cannot span lines, and
// the string goes into a command to the server as it is); `str` then holds what was collected.
bool readXpmString(std::istream& is, std::string& str) {
  str.clear();

  // Held as int_type rather than char, so that the byte 0xFF stays distinct from the end of the
  // file.
  std::istream::int_type ch;
  while ((ch = is.get()) != std::istream::traits_type::eof()) {
    if (ch == '"') {
      break;
    }
  }
  if (ch == std::istream::traits_type::eof()) {
    return false;
  }

  while ((ch = is.get()) != std::istream::traits_type::eof()) {
    if (ch == '"') {
      return true;
    }
    if (str.size() >= MAX_XPM_STRING || !isXpmChar(static_cast<unsigned char>(ch))) {
      return false;
    }
    str += static_cast<char>(ch);
  }
  return false;
}

struct XpmValues {
  int width = 0;
  int height = 0;
  int n_colors = 0;
  int cpp = 0;
};

// Takes the first quoted string as the values line and leaves its text in `line`, because
// readXpmFile passes that text on to createXpmTiles, which parses it again.
bool readXpmHeader(std::istream& is, std::string& line, XpmValues& v) {
  if (!readXpmString(is, line)) {
    std::cerr << "team_graphic " << 104 << ": (read_xpm_header) could not read xpm line. [" << line
              << "]" << std::endl;
    return false;
  }

  if (std::sscanf(line.c_str(), " %d %d %d %d ", &v.width, &v.height, &v.n_colors, &v.cpp) != 4) {
    std::cerr << "team_graphic " << 114 << ": (read_xpm_header) Illegal xpm header [" << line << "]"
              << std::endl;
    return false;
  }

  // A width of 20 fails here because 20 % 8 is 4. The sign of the sizes and the colour maximum are
  // left to createXpmTiles.
  if (v.width % TeamGraphic::TILE_SIZE != 0 || v.width > TeamGraphic::MAX_WIDTH ||
      v.height % TeamGraphic::TILE_SIZE != 0 || v.height > TeamGraphic::MAX_HEIGHT ||
      v.n_colors < 1 || v.cpp != 1) {
    std::cerr << "team_graphic " << 127 << ": (read_xpm_header) Unsupported xpm data. [" << line
              << "]\n"
              << " width=" << v.width << " height=" << v.height << " nr_colors=" << v.n_colors
              << " cpp=" << v.cpp << "\n  Width must be " << TeamGraphic::TILE_SIZE
              << " x N and less then equal " << TeamGraphic::MAX_WIDTH << "\n  Height must be "
              << TeamGraphic::TILE_SIZE << " x N and less then equel " << TeamGraphic::MAX_HEIGHT
              << "\n  The number of color must be less than equal " << TeamGraphic::MAX_COLOR
              << "\n  And, cpp(characters per pixel) must be 1." << std::endl;
    return false;
  }
  return true;
}

bool readXpmColors(std::istream& is, int n_colors, std::vector<std::string>& colors) {
  for (int i = 0; i < n_colors; ++i) {
    std::string line;
    if (!readXpmString(is, line) || line.empty()) {
      std::cerr << "team_graphic " << 164 << ": (read_xpm_colors) Illegal xpm color [" << line
                << "]" << std::endl;
      return false;
    }
    colors.push_back(std::move(line));
  }
  return true;
}

bool readXpmBody(std::istream& is, int width, int height, std::vector<std::string>& rows) {
  for (int i = 0; i < height; ++i) {
    std::string line;
    if (!readXpmString(is, line) || static_cast<long long>(line.size()) != width) {
      std::cerr << "team_graphic " << 194 << ": (read_xpm_body) Illegal xpm line [" << line << "]"
                << std::endl;
      return false;
    }
    rows.push_back(std::move(line));
  }
  return true;
}

// True when the string can stand between double quotes in a command to the server: no double
// quote and no control character other than a tab.
bool isXpmText(const char* str) {
  for (const char* p = str; *p; ++p) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the 0x20 test, so the
    // unsigned value is tested.
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (ch == '"' || !isXpmChar(ch)) {
      return false;
    }
  }
  return true;
}

}  // namespace

TeamGraphic::XpmTile::XpmTile(int width, int height, int cpp)
    : M_width(width), M_height(height), M_cpp(cpp) {
  M_lines.reserve(TILE_SIZE);
}

std::ostream& TeamGraphic::XpmTile::print(std::ostream& os) const {
  // The colour count comes from the list itself, so it agrees with the colour lines that follow: a
  // full tile using two colours starts with "8 8 2 1".
  os << '"' << M_width << ' ' << M_height << ' ' << M_colors.size() << ' ' << M_cpp << '"';
  for (const auto& color : M_colors) {
    os << " \"" << *color << '"';
  }
  for (const auto& line : M_lines) {
    os << " \"" << line << '"';
  }
  return os;
}

TeamGraphic::TeamGraphic() : M_width(0), M_height(0), M_cpp(1) {}

void TeamGraphic::clear() {
  M_width = 0;
  M_height = 0;
  M_cpp = 1;
  M_colors.clear();
  M_tiles.clear();
}

bool TeamGraphic::readXpmFile(const std::string& path) {
  std::ifstream fin(path.c_str(), std::ios_base::in | std::ios_base::binary);
  if (!fin) {
    std::cerr << "Could not open the xpm file [" << path << "]" << std::endl;
    return false;
  }

  std::string header;
  XpmValues values;
  std::vector<std::string> colors;
  std::vector<std::string> rows;
  // The three readers consume one stream and must run in this order. The chain stops at the first
  // failure, while all results are still in locals, so the picture is untouched.
  if (!readXpmHeader(fin, header, values) || !readXpmColors(fin, values.n_colors, colors) ||
      !readXpmBody(fin, values.width, values.height, rows)) {
    std::cerr << "Illegal xpm file [" << path << "]" << std::endl;
    return false;
  }

  // The array only points into header, colors and rows, which must stay alive and unchanged until
  // createXpmTiles returns. readXpmString admits no zero byte, so c_str shows each string in full.
  std::vector<const char*> xpm;
  xpm.reserve(1 + colors.size() + rows.size());
  xpm.push_back(header.c_str());
  for (const auto& c : colors) {
    xpm.push_back(c.c_str());
  }
  for (const auto& r : rows) {
    xpm.push_back(r.c_str());
  }
  return createXpmTiles(xpm.data());
}

bool TeamGraphic::createXpmTiles(const char* const* xpm) {
  if (!xpm) {
    return false;
  }

  int width = 0;
  int height = 0;
  int n_colors = 0;
  int cpp = 0;
  if (!xpm[0] || std::sscanf(xpm[0], " %d %d %d %d ", &width, &height, &n_colors, &cpp) != 4 ||
      width <= 0 || height <= 0 || n_colors <= 0 || cpp <= 0) {
    std::cerr << "Illegal xpm header line [" << (xpm[0] ? xpm[0] : "") << "]" << std::endl;
    return false;
  }

  if (width % TILE_SIZE != 0 || width > MAX_WIDTH || height % TILE_SIZE != 0 ||
      height > MAX_HEIGHT || n_colors > MAX_COLOR || cpp != 1) {
    std::cerr << "Unsupported xpm data. \n"
              << "  width=" << width << " height=" << height << " nr_colors=" << n_colors
              << " cpp=" << cpp << "\n  Width must be " << TILE_SIZE << " x N and less then equal "
              << MAX_WIDTH << "\n  Height must be " << TILE_SIZE << " x N and less then equel "
              << MAX_HEIGHT << "\n  The number of color must be less than equal " << MAX_COLOR
              << "\n  And, characters per pixel must be 1." << std::endl;
    return false;
  }

  for (int i = 1; i <= n_colors; ++i) {
    if (!xpm[i]) {
      std::cerr << "Illegal xpm data. The number of color is not valid." << std::endl;
      return false;
    }
    if (!isXpmText(xpm[i])) {
      std::cerr << "Illegal xpm data format." << std::endl;
      return false;
    }
  }

  const std::size_t row_length = static_cast<std::size_t>(width) * cpp;
  // Rows follow the colours: with 2 colours and height 8 they are xpm[3] to xpm[10].
  for (int i = 1 + n_colors; i < 1 + n_colors + height; ++i) {
    if (!xpm[i] || std::strlen(xpm[i]) != row_length || !isXpmText(xpm[i])) {
      std::cerr << "Illegal xpm data format." << std::endl;
      return false;
    }
  }

  // All checks are over, so the old picture can go; a failure above returns with it intact. clear
  // also sets M_cpp to 1, the only value accepted.
  clear();
  M_width = width;
  M_height = height;

  for (int i = 1; i <= n_colors; ++i) {
    M_colors.push_back(std::make_shared<const std::string>(xpm[i]));
  }

  const char* const* rows = xpm + 1 + n_colors;
  const int q = cpp;
  // Tiles are finished in this map of non-const pointers, because M_tiles holds pointers to const,
  // through which no colour could be added.
  std::map<Index, std::shared_ptr<XpmTile>> tiles;
  for (int y0 = 0; y0 < height; y0 += TILE_SIZE) {
    const int tile_height = std::min(y0 + TILE_SIZE, height) - y0;
    // x0 counts characters, not pixels. A picture 16 wide and 8 high gives x0 = 0 and 8, so tiles
    // (0,0) and (1,0), each taking 8 characters from all 8 rows.
    for (int x0 = 0; x0 < width * q; x0 += TILE_SIZE * q) {
      const int tile_width = (std::min(x0 + TILE_SIZE * q, width) - x0) / q;
      auto tile = std::make_shared<XpmTile>(tile_width, tile_height, q);
      for (int y = y0; y < y0 + tile_height; ++y) {
        tile->addLine(std::string(rows[y] + x0, static_cast<std::size_t>(tile_width) * q));
      }
      tiles.emplace(Index(x0 / (TILE_SIZE * q), y0 / TILE_SIZE), std::move(tile));
    }
  }

  // Each tile lists only the colours whose pixel character it uses, in the picture's order.
  for (const auto& color : M_colors) {
    if (color->empty()) {
      continue;
    }
    const char pixel = (*color)[0];
    for (auto& entry : tiles) {
      const auto& lines = entry.second->lines();
      const bool used = std::any_of(lines.begin(), lines.end(), [pixel](const std::string& l) {
        return l.find(pixel) != std::string::npos;
      });
      if (used) {
        entry.second->addColor(color);
      }
    }
  }

  for (auto& entry : tiles) {
    M_tiles.emplace(entry.first, std::move(entry.second));
  }
  return true;
}

// Works from left to right: each sscanf reports through n_read how far it got, and msg advances by
// that amount. The tile enters M_tiles only when complete, whereas new colours join M_colors as
// they are read. The side letter is checked but not stored.
bool TeamGraphic::parse(const char* msg) {
  if (!msg) {
    return false;
  }

  char side = '?';
  int x = -1;
  int y = -1;
  int n_read = 0;
  // %n does not count as a conversion, hence 3. For a message starting with (team_graphic_l (0 0
  // and a blank it stores 21, which puts msg on the opening quote of the values line.
  if (std::sscanf(msg, "(team_graphic_%c ( %d %d %n ", &side, &x, &y, &n_read) != 3 ||
      (side != 'l' && side != 'r')) {
    return false;
  }
  if (x < 0 || y < 0 || n_read == 0) {
    return false;
  }

  // Compared in 64 bits so that a huge index cannot overflow.
  if (static_cast<long long>(x) * TILE_SIZE + TILE_SIZE > MAX_WIDTH ||
      static_cast<long long>(y) * TILE_SIZE + TILE_SIZE > MAX_HEIGHT) {
    // Reached from column 32 or row 8 on; 31 * 8 + 8 = 256 and 7 * 8 + 8 = 64 still fit.
    std::cerr << "Unsupported xpm tile index [" << x << "," << y << "]" << std::endl;
    return false;
  }

  msg += n_read;

  int width = 0;
  int height = 0;
  int n_colors = 0;
  int cpp = 0;
  n_read = 0;
  // The count reaches 4 before the closing quote is matched, so only n_read, reset to 0
  // beforehand, tells whether that quote was there.
  if (std::sscanf(msg, " \" %d %d %d %d \" %n ", &width, &height, &n_colors, &cpp, &n_read) != 4 ||
      width != TILE_SIZE || height != TILE_SIZE || n_colors <= 0 || cpp != 1 || n_read == 0) {
    std::cerr << "Illegal xpm header [" << msg << "]" << std::endl;
    return false;
  }
  msg += n_read;

  auto tile = std::make_shared<XpmTile>(width, height, cpp);

  char buf[8192];
  for (int i = 0; i < n_colors; ++i) {
    n_read = 0;
    // The width 8191 leaves room in buf for the terminating zero. An empty string fails because %[
    // needs at least one character; a longer one fails because no quote follows the 8191st, which
    // leaves n_read at 0.
    if (std::sscanf(msg, " \"%8191[^\"]\" %n ", buf, &n_read) != 1 || n_read == 0) {
      return false;
    }
    msg += n_read;

    // An equal line already in the picture is reused, so parse adds a given text to M_colors at
    // most once.
    std::shared_ptr<const std::string> color = findColor(buf);
    if (!color) {
      color = std::make_shared<const std::string>(buf);
      M_colors.push_back(color);
    }
    tile->addColor(color);
  }

  const std::size_t row_length = static_cast<std::size_t>(width) * cpp;
  for (int i = 0; i < height; ++i) {
    n_read = 0;
    if (std::sscanf(msg, " \"%8191[^\"]\" %n ", buf, &n_read) != 1 || n_read == 0) {
      return false;
    }
    msg += n_read;
    if (std::strlen(buf) != row_length) {
      return false;
    }
    tile->addLine(buf);
  }

  // emplace keeps an existing entry, so when a tile for the same index arrives again the first one
  // stays.
  M_tiles.emplace(Index(x, y), std::move(tile));
  // The size only grows, whatever the order of arrival: tile (3,1) makes the picture at least 32
  // wide and 16 high.
  M_width = std::max(M_width, x * TILE_SIZE + TILE_SIZE);
  M_height = std::max(M_height, y * TILE_SIZE + TILE_SIZE);
  return true;
}

std::shared_ptr<const std::string> TeamGraphic::findColor(const std::string& str) const {
  for (const auto& color : M_colors) {
    if (*color == str) {
      return color;
    }
  }
  return nullptr;
}

bool TeamGraphic::isValid() const {
  if (M_colors.empty() || M_tiles.empty() || M_width <= 0 || M_height <= 0 || M_cpp != 1) {
    return false;
  }

  int max_x = 0;
  int max_y = 0;
  for (const auto& entry : M_tiles) {
    max_x = std::max(max_x, entry.first.first);
    max_y = std::max(max_y, entry.first.second);
  }
  // Indexes are distinct and not negative, so the count matches only when every cell up to the
  // largest column and row is filled. Tiles (0,0), (1,0) and (0,1) give 3 against 2 * 2 = 4, hence
  // false.
  return M_tiles.size() ==
         static_cast<std::size_t>(max_x + 1) * static_cast<std::size_t>(max_y + 1);
}

std::ostream& TeamGraphic::print(std::ostream& os) const {
  // The map orders by column first, then row, so (0,1) is written before (1,0).
  for (const auto& entry : M_tiles) {
    os << '(' << entry.first.first << ' ' << entry.first.second << ' ';
    entry.second->print(os);
    os << ')' << '\n';
  }
  return os;
}

}  // namespace lumo
