/*
 * Splits a parameter message into names and value texts, then lets the options of a map interpret
 * those texts. Splitting only strips quotes; whether a value suits its option is decided in
 * parse(). Both stages report problems to standard error, but a syntax error discards every pair,
 * while a rejected option leaves the others to be applied.
 */
#include "lumo/param/rcss_param_parser.h"

#include <iostream>

#include "lumo/param/param_map.h"
#include "lumo/param/param_message_reader.h"

namespace lumo {

namespace {

// The search resumes after the inserted text, so a replacement is not matched again. from must not
// be empty, or the loop would not end.
void replace_all(std::string* text, const std::string& from, const std::string& to) {
  std::string::size_type pos = 0;
  while ((pos = text->find(from, pos)) != std::string::npos) {
    text->replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

RCSSParamParser::RCSSParamParser(const char* msg) {
  if (!parseMessage(msg != nullptr ? msg : "")) {
    // Pairs read before the error are already stored; dropping them keeps parse() from applying
    // half a message.
    M_params.clear();
  }
}

bool RCSSParamParser::parseMessage(const char* msg) {
  ParamMessageReader reader(msg, ParamMessageReader::SERVER);
  if (!reader.readTypeWord(&M_param_name)) {
    std::cerr << "***ERROR*** RCSSParamParser. "
              << "Failed to parse parameter type name. " << msg << std::endl;
    return false;
  }

  std::string name;
  std::string value;
  while (true) {
    switch (reader.next(&name, &value)) {
      case ParamMessageReader::PAIR:
        M_params.emplace_back(name, cleanString(value));
        break;
      case ParamMessageReader::END:
        return true;
      case ParamMessageReader::BAD_NAME:
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse parameter name. " << msg << std::endl;
        return false;
      case ParamMessageReader::BAD_STRING:
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse string parameter value for [" << name << "] in " << msg
                  << std::endl;
        return false;
      default:
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse parameter value for [" << name << "] in " << msg << std::endl;
        return false;
    }
  }
}

bool RCSSParamParser::parse(ParamMap& param_map) {
  if (M_params.empty()) {
    return false;
  }
  for (const auto& name_value : M_params) {
    const ParamPtr param = param_map.findLongName(name_value.first);
    // A rejected pair neither ends the loop nor changes the result.
    if (!param || !param->analyze(name_value.second)) {
      std::cerr << "***ERROR*** RCSSParamParser. "
                << "unknown parameter name or invalid value. name=[" << name_value.first
                << "] value=[" << name_value.second << "]" << std::endl;
    }
  }
  return true;
}

std::string RCSSParamParser::cleanString(std::string value) {
  if (value.empty()) {
    return value;
  }
  const char first = value.front();
  const char last = value.back();
  // A lone quote is both first and last character and becomes empty. The text 'it\'s' loses its
  // outer quotes, then \' turns into ', giving it's.
  if (first == '\'' && last == '\'') {
    value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    replace_all(&value, "\\'", "'");
  } else if (first == '"' && last == '"') {
    value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();
    replace_all(&value, "\\\"", "\"");
  }
  return value;
}

}  // namespace lumo
