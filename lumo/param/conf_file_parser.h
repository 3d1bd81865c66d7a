// Reader of a configuration file of "name: value" lines.
//
// Lives for one parse; the file is opened and closed inside parse(). Single-threaded.
#ifndef LUMO_PARAM_CONF_FILE_PARSER_H
#define LUMO_PARAM_CONF_FILE_PARSER_H

#include <string>

#include "lumo/param/param_parser.h"

namespace lumo {

class ConfFileParser : public ParamParser {
 private:
  std::string M_file_path;
  std::string M_delimiters;
  std::string M_prefix;

 public:
  // delimiters: the characters that may stand between name and value (the first one met on
  // a line is read as a blank); prefix: the "section::" a line must carry, empty for none.
  ConfFileParser(const std::string& file_path, const std::string& delimiters,
                 const std::string& prefix = "");

  // Sets every option of the map named in the file; false only when the file cannot be opened.
  bool parse(ParamMap& param_map) override;

  const std::string& filePath() const { return M_file_path; }
};

}  // namespace lumo

#endif
