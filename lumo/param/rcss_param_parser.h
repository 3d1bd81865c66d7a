// Reader of the server's parameter messages: "(type (name value)(name "text")...)".
//
// The message is split into (name, value) pairs at construction, by ParamMessageReader in the
// server's spelling; parse() hands them to a map's options. A malformed message yields no pair at
// all. Lives for one message. Single-threaded.
#ifndef LUMO_PARAM_RCSS_PARAM_PARSER_H
#define LUMO_PARAM_RCSS_PARAM_PARSER_H

#include <string>
#include <utility>
#include <vector>

#include "lumo/param/param_parser.h"

namespace lumo {

class RCSSParamParser : public ParamParser {
 private:
  std::string M_param_name;
  std::vector<std::pair<std::string, std::string>> M_params;

 public:
  // Splits the message at once; problems are reported and leave no pair.
  explicit RCSSParamParser(const char* msg);

  // Applies every pair to the map, reporting unknown names and bad values; false only when
  // the message yielded no pair.
  bool parse(ParamMap& param_map) override;

  // The message's type word, such as "server_param".
  const std::string& paramName() const { return M_param_name; }
  const std::vector<std::pair<std::string, std::string>>& params() const { return M_params; }

  // Removes one level of single or double quoting, unescaping the quote inside.
  static std::string cleanString(std::string value);

 private:
  bool parseMessage(const char* msg);
};

}  // namespace lumo

#endif
