/*
 * Routes a server message by its opening word to one of three loaders, which change the
 * process-wide parameter singletons.
 */
#include "lumo/coach/parameter_messages.h"

#include <cstring>

#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo {

namespace {

// strncmp stops at the terminator, so a message shorter than the prefix simply does not match. The
// space ending each prefix used below keeps a longer word such as "(player_types" from matching
// "(player_type ".
bool startsWith(const char* msg, const char* prefix) {
  return std::strncmp(msg, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool loadServerParamMessage(const char* msg, double version) {
  // The result is held back because the default type is reset even when parsing fails.
  const bool parsed = ServerParam::instance().parse(msg, version);
  // The default type is derived from the server parameters.
  PlayerTypeSet::instance().resetDefaultType();
  return parsed;
}

bool loadPlayerParamMessage(const char* msg, double version) {
  return PlayerParam::instance().parse(msg, version);
}

void loadPlayerTypeMessage(const char* msg, double version) {
  PlayerTypeSet::instance().insert(PlayerType(msg, version));
}

ParameterMessage loadParameterMessage(const char* msg, double version, bool* parsed) {
  bool ok = true;
  ParameterMessage kind = ParameterMessage::NONE;
  if (startsWith(msg, "(server_param ")) {
    kind = ParameterMessage::SERVER_PARAM;
    ok = loadServerParamMessage(msg, version);
  } else if (startsWith(msg, "(player_param ")) {
    kind = ParameterMessage::PLAYER_PARAM;
    ok = loadPlayerParamMessage(msg, version);
  } else if (startsWith(msg, "(player_type ")) {
    kind = ParameterMessage::PLAYER_TYPE;
    loadPlayerTypeMessage(msg, version);
  } else {
    // An unrecognised message reports false through parsed, together with NONE.
    ok = false;
  }
  if (parsed) {
    *parsed = ok;
  }
  return kind;
}

}  // namespace lumo
