// Uniform numbers: the players of one team are numbered 1 to MAX_UNUM.
#ifndef LUMO_GAME_UNIFORM_NUMBER_H
#define LUMO_GAME_UNIFORM_NUMBER_H

namespace lumo {

constexpr int MAX_UNUM = 11;

// Whether unum names a player of a team (1 to MAX_UNUM).
constexpr bool validUnum(int unum) { return 1 <= unum && unum <= MAX_UNUM; }

}  // namespace lumo

#endif
