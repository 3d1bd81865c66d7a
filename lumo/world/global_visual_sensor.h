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
// "(player", bare names). Problems are reported on the standard error stream; the players read
// before a faulty entry are kept. Owns its player records; works in place on the message and
// allocates nothing per message once 22 places are reserved. Single-threaded.
class GlobalVisualSensor {
 public:
  GlobalVisualSensor();

  // Parses one whole message (zero-terminated) with the grammar of the client protocol
  // version and records time as the time of the view.
  void parse(const char* msg, double version, const GameTime& time);

  // The grammar of protocol 7 and later.
  void parseV7(const char* msg);
  // The grammar of protocol 6.
  void parseV6(const char* msg);

  std::ostream& print(std::ostream& os) const;

  const GameTime& time() const { return M_time; }
  const std::string& teamNameLeft() const { return M_team_name_left; }
  const std::string& teamNameRight() const { return M_team_name_right; }
  const Vector2D& ballPos() const { return M_ball_pos; }
  const Vector2D& ballVel() const { return M_ball_vel; }
  const std::vector<GlobalPlayerObject>& players() const { return M_players; }

 private:
  void parseImpl(const char* msg, bool v7);
  static void readTokens(ScanCursor* cur, GlobalPlayerObject* player);

  GameTime M_time;
  std::string M_team_name_left;
  std::string M_team_name_right;
  Vector2D M_ball_pos;
  Vector2D M_ball_vel;
  std::vector<GlobalPlayerObject> M_players;
};

}  // namespace lumo

#endif
