#include "lumo/param/rcss_param_parser.h"

#include <cctype>
#include <iostream>

#include "lumo/param/param_map.h"

namespace lumo {

namespace {

constexpr std::size_t MAX_TYPE_NAME_LENGTH = 31;

bool is_space(const char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::size_t skip_space(const std::string& text, std::size_t pos) {
  while (pos < text.size() && is_space(text[pos])) {
    ++pos;
  }
  return pos;
}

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
    M_params.clear();
  }
}

bool RCSSParamParser::parseMessage(const std::string& msg) {
  // "(" type-word
  std::size_t pos = skip_space(msg, 0);
  if (pos >= msg.size() || msg[pos] != '(') {
    std::cerr << "***ERROR*** RCSSParamParser. "
              << "Failed to parse parameter type name. " << msg << std::endl;
    return false;
  }
  pos = skip_space(msg, pos + 1);
  const std::size_t word_begin = pos;
  while (pos < msg.size() && !is_space(msg[pos]) && pos - word_begin < MAX_TYPE_NAME_LENGTH) {
    ++pos;
  }
  if (pos == word_begin) {
    std::cerr << "***ERROR*** RCSSParamParser. "
              << "Failed to parse parameter type name. " << msg << std::endl;
    return false;
  }
  M_param_name = msg.substr(word_begin, pos - word_begin);
  pos = skip_space(msg, pos);

  // "(" name " " value ")" or "(" name " " "\"" text "\"" ... ")"
  while (true) {
    const std::size_t open = msg.find('(', pos);
    if (open == std::string::npos) {
      return true;
    }

    const std::size_t blank = msg.find(' ', open + 1);
    if (blank == std::string::npos) {
      std::cerr << "***ERROR*** RCSSParamParser. "
                << "Failed to parse parameter name. " << msg << std::endl;
      return false;
    }
    const std::string name = msg.substr(open + 1, blank - open - 1);

    const std::size_t end = msg.find_first_of(")\"", blank);
    if (end == std::string::npos) {
      std::cerr << "***ERROR*** RCSSParamParser. "
                << "Failed to parse parameter value for [" << name << "] in " << msg << std::endl;
      return false;
    }

    std::string value;
    if (msg[end] == '"') {
      const std::size_t close = msg.find('"', end + 1);
      if (close == std::string::npos) {
        std::cerr << "***ERROR*** RCSSParamParser. "
                  << "Failed to parse string parameter value for [" << name << "] in " << msg
                  << std::endl;
        return false;
      }
      value = msg.substr(end, close - end + 1);
      pos = close + 1;
    } else {
      value = msg.substr(blank + 1, end - blank - 1);
      pos = end;
    }

    M_params.emplace_back(name, cleanString(value));
  }
}

bool RCSSParamParser::parse(ParamMap& param_map) {
  if (M_params.empty()) {
    return false;
  }
  for (const auto& name_value : M_params) {
    const ParamPtr param = param_map.findLongName(name_value.first);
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
