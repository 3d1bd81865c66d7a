// Common interface of the readers that feed values into a ParamMap.
#ifndef LUMO_PARAM_PARAM_PARSER_H
#define LUMO_PARAM_PARAM_PARSER_H

namespace lumo {

class ParamMap;

// A source of option values (command line, configuration file, server message). Readers
// report what they cannot use on the standard error stream and never throw.
class ParamParser {
 public:
  virtual ~ParamParser() = default;

  // Hands every value this source holds for the map's options to them.
  virtual bool parse(ParamMap& param_map) = 0;
};

}  // namespace lumo

#endif
