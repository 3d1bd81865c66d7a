// Parser of the coach's global view (see_global messages).
#ifndef LUMO_WORLD_GLOBAL_VISUAL_SENSOR_H
#define LUMO_WORLD_GLOBAL_VISUAL_SENSOR_H

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/game/game_time.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/world/global_player_object.h"

namespace lumo {

class ScanCursor;

// Turns one see_global message into the ball and one GlobalPlayerObject per listed player,
// learns the two team names and decides, per message, which listed team is left (the first)
// and which is right (the second). Two grammars: protocol 7 and later (quoted names, "(b)",
// "(p", optional pointing direction and k/t/f/y/r tokens) and protocol 6 ("(ball)",
// "(player", bare names). A message with a faulty entry is reported on the standard error stream
// and dropped whole: the sensor keeps the last view that parsed (its time, ball, players and
// names). Owns its player records; works in place on the message and allocates nothing per
// message once 22 places are reserved in each of its two player lists. Single-threaded.
class GlobalVisualSensor {
 public:
  GlobalVisualSensor();

  // Parses one whole message (zero-terminated) with the grammar of the client protocol
  // version. On success the view replaces the last one, time becomes its time, and true is
  // returned; a faulty message is reported, changes nothing and gives false.
  bool parse(const char* msg, double version, const GameTime& time);

  // The grammar of protocol 7 and later; the view's time is left as it is.
  bool parseV7(const char* msg);
  // The grammar of protocol 6; the view's time is left as it is.
  bool parseV6(const char* msg);

  std::ostream& print(std::ostream& os) const;

  const GameTime& time() const { return M_time; }
  const std::string& teamNameLeft() const { return M_team_name_left; }
  const std::string& teamNameRight() const { return M_team_name_right; }
  const Vector2D& ballPos() const { return M_ball_pos; }
  const Vector2D& ballVel() const { return M_ball_vel; }
  const std::vector<GlobalPlayerObject>& players() const { return M_players; }

 private:
  // Reads msg into the M_next_ fields and, when the whole message is good, takes them.
  bool parseImpl(const char* msg, bool v7);
  static void readTokens(ScanCursor* cur, GlobalPlayerObject* player);

  GameTime M_time;
  std::string M_team_name_left;
  std::string M_team_name_right;
  Vector2D M_ball_pos;
  Vector2D M_ball_vel;
  std::vector<GlobalPlayerObject> M_players;
  // The players of the message being read; swapped with M_players once it has parsed.
  std::vector<GlobalPlayerObject> M_next_players;
};

}  // namespace lumo

#endif
