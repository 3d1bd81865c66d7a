// Texts the practice server sends about the field: the global view in the forms of the
// protocol versions (6, 7 and later with the flags of 8, 13 and 14), the reply to "(look)",
// referee and player hear messages, a player client's sense_body and fullstate in the forms
// of protocol 14, and the say alphabet the players speak in.
#ifndef PRACTICE_SERVER_MESSAGES_H
#define PRACTICE_SERVER_MESSAGES_H

#include <string>

#include "tools/practice_server/world.h"

namespace practice {

// The 74 characters of the players' say messages.
extern const char* const SAY_ALPHABET;

// The say character of a rate in [0, 1] (clamped): index round(73 x rate).
char percentageChar(double rate);

struct TeamNames {
  std::string left;
  std::string right;
  const std::string& of(int side) const { return side == LEFT ? left : right; }
  std::string& of(int side) { return side == LEFT ? left : right; }
};

// "(see_global T ...)" for a client of `version`.
std::string seeGlobal(const World& world, const TeamNames& names, long cycle, double version);
// "(ok look T ...)": the same objects in the older per-player form, without flags.
std::string okLook(const World& world, const TeamNames& names, long cycle);
// Where the ball is for "(ok check_ball T X)": in_field, goal_l, goal_r or out_of_field.
std::string ballPlace(const World& world, double goal_width);
std::string hearReferee(long cycle, const std::string& word);
// "(sense_body T ...)" of protocol 14 for one player; `view_width` is narrow, normal or wide.
std::string senseBody(const Player& p, long cycle, const std::string& view_width);
// "(fullstate T ...)" of protocol 14 for player `self`: the play mode's word, the score from
// the player's side, the ball and every player on the field with type, stamina and flags.
std::string fullState(const World& world, const Player& self, long cycle, const std::string& pmode,
                      int score_left, int score_right, const std::string& view_width);
// A player's say message as a coach hears it; a goalie's name carries "goalie".
std::string hearPlayer(long cycle, const std::string& team, int unum, const std::string& text,
                       bool goalie = false);

}  // namespace practice

#endif
