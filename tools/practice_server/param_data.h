// Embedded parameter messages of the real simulator at protocol 14 (server_param,
// player_param and the 18 player types of one seeded server), from which the practice
// server derives every version's forms.
#ifndef PRACTICE_SERVER_PARAM_DATA_H
#define PRACTICE_SERVER_PARAM_DATA_H

namespace practice {

extern const char* const SERVER_PARAM_V14;
extern const char* const PLAYER_PARAM_V14;
extern const char* const PLAYER_TYPES_V14[18];

}  // namespace practice

#endif
