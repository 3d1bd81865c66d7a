// The server's parameter messages taken into the process-wide parameter sets, the way the coach
// takes them after its init.
#ifndef LUMO_COACH_PARAMETER_MESSAGES_H
#define LUMO_COACH_PARAMETER_MESSAGES_H

namespace lumo {

// A "(server_param ...)" message into ServerParam (grammar of the protocol version), then the
// default player type rebuilt from the new values. True when the message parsed.
bool loadServerParamMessage(const char* msg, double version);
// A "(player_param ...)" message into PlayerParam. True when the message parsed.
bool loadPlayerParamMessage(const char* msg, double version);
// A "(player_type ...)" message into the PlayerTypeSet, replacing a type of the same id.
void loadPlayerTypeMessage(const char* msg, double version);

// Which parameter message loadParameterMessage took.
enum class ParameterMessage {
  NONE,  // not a parameter message: nothing was done
  SERVER_PARAM,
  PLAYER_PARAM,
  PLAYER_TYPE,
};

// Any of the three by its opening word; *parsed (when given) tells whether a server_param or
// player_param message parsed (always true for a player_type).
ParameterMessage loadParameterMessage(const char* msg, double version, bool* parsed = nullptr);

}  // namespace lumo

#endif
