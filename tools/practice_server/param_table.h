// ParamTable: the server's parameters (server_param and player_param) as name and text value
// pairs in the server's own order, and the messages that announce them in the form of each
// protocol version: named and alphabetical from version 8 on (with the name set of that
// version), positional below 8. Starts from the real protocol-14 values; options override
// single values. Value type; single-threaded.
#ifndef PRACTICE_SERVER_PARAM_TABLE_H
#define PRACTICE_SERVER_PARAM_TABLE_H

#include <string>
#include <vector>

namespace practice {

// Formats a number the way the simulator writes it (six significant digits, "%g").
std::string formatNumber(double value);

class ParamTable {
 public:
  ParamTable();

  // Sets one server or player parameter by name. A text parameter keeps its quotes; a
  // number must parse as one. Returns false with a reason for an unknown name or bad value.
  bool set(const std::string& name, const std::string& value, std::string* error);

  bool has(const std::string& name) const;
  // The numeric value of a parameter (0 for a missing or text parameter).
  double value(const std::string& name) const;
  int intValue(const std::string& name) const;
  bool boolValue(const std::string& name) const { return value(name) != 0.0; }

  std::string serverParamMessage(double version) const;
  std::string playerParamMessage(double version) const;

 private:
  struct Entry {
    std::string name;
    std::string text;  // as sent: numbers plain, texts in double quotes
  };

  const Entry* find(const std::string& name) const;
  Entry* find(const std::string& name);

  std::vector<Entry> M_server;
  std::vector<Entry> M_player;
};

// Splits a named parameter message "(head (name value)(name value)...)" into its pairs.
// Returns false when the text is not of that form.
bool splitNamedParams(const std::string& message, std::string* head,
                      std::vector<std::pair<std::string, std::string>>* pairs);

}  // namespace practice

#endif
