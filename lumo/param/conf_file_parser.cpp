/*
 * Reads a text file line by line and hands the values it finds to the options of a ParamMap,
 * looked up by long name. A line passes through fixed stages: comments and blanks are dropped, the
 * section prefix is checked and cut off, one delimiter becomes a blank, and the first two words
 * are taken as name and value. A value that its option refuses is reported with its line number,
 * and reading goes on.
 */
#include "lumo/param/conf_file_parser.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "lumo/param/param_map.h"

namespace lumo {

namespace {

constexpr std::size_t MAX_PREFIX_LENGTH = 255;

bool is_space(const char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::size_t skip_space(const std::string& line, std::size_t pos) {
  while (pos < line.size() && is_space(line[pos])) {
    ++pos;
  }
  return pos;
}

// True for blank lines and comment lines ('#', ';' or "//" first).
bool is_comment_or_blank(const std::string& line) {
  const std::string::size_type pos = line.find_first_not_of(" \t");
  if (pos == std::string::npos) {
    return true;
  }
  return line[pos] == '#' || line[pos] == ';' || line.compare(pos, 2, "//") == 0;
}

// Reads the leading "name ::" of a line. Returns false when the line has no such part;
// otherwise sets name and the position right after the part and its trailing white space.
bool read_prefix(const std::string& line, std::string* name, std::size_t* rest) {
  std::size_t pos = skip_space(line, 0);
  const std::size_t name_begin = pos;
  // A name longer than MAX_PREFIX_LENGTH stops here with characters left over, so the "::" test
  // below fails and the line counts as having no prefix.
  while (pos < line.size() && line[pos] != ' ' && line[pos] != ':' &&
         pos - name_begin < MAX_PREFIX_LENGTH) {
    ++pos;
  }
  if (pos == name_begin) {
    return false;
  }
  *name = line.substr(name_begin, pos - name_begin);
  pos = skip_space(line, pos);
  if (line.compare(pos, 2, "::") != 0) {
    return false;
  }
  *rest = skip_space(line, pos + 2);
  return true;
}

}  // namespace

ConfFileParser::ConfFileParser(const std::string& file_path, const std::string& delimiters,
                               const std::string& prefix)
    : M_file_path(file_path), M_delimiters(delimiters), M_prefix(prefix) {}

bool ConfFileParser::parse(ParamMap& param_map) {
  std::ifstream fin(M_file_path.c_str());
  if (!fin.is_open()) {
    std::cerr << "***ERROR*** ConfFileParser. "
              << "Failed to open config file [" << M_file_path << "]" << std::endl;
    return false;
  }

  std::string line;
  int line_count = 0;
  while (std::getline(fin, line)) {
    ++line_count;

    if (is_comment_or_blank(line)) {
      continue;
    }

    if (!M_prefix.empty()) {
      std::string prefix;
      std::size_t rest = 0;
      if (!read_prefix(line, &prefix, &rest) || prefix != M_prefix) {
        continue;
      }
      // The prefix must go before the delimiter search: with ":" as delimiter, "player::size: 3"
      // would otherwise lose the first colon of its "::".
      line.erase(0, rest);
    }

    // Only the first delimiter is blanked, so with "=" the line "a=b=c" gives the name "a" and the
    // value "b=c".
    const std::string::size_type delimiter = line.find_first_of(M_delimiters);
    if (!M_delimiters.empty() && delimiter != std::string::npos) {
      line[delimiter] = ' ';
    }

    std::istringstream words(line);
    std::string name;
    std::string value;
    words >> name >> value;

    if (name.empty()) {
      continue;
    }
    // Unknown names are passed over silently. A name without a value hands on an empty text, which
    // turns a ParamSwitch on but is refused by a number.
    const ParamPtr param = param_map.findLongName(name);
    if (param && !param->analyze(value)) {
      std::cerr << "***ERROR*** ConfFileParser. "
                << "Parse error at line " << line_count << " name=[" << name << "] value=[" << value
                << "]" << std::endl;
    }
  }

  if (!fin.eof()) {
    std::cerr << "***ERROR*** ConfFileParser. "
              << "Parser did not reach the end of file. [" << M_file_path << "]" << std::endl;
  }
  return true;
}

}  // namespace lumo
