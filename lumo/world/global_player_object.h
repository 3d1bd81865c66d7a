// One player as the coach's global view shows it.
#ifndef LUMO_WORLD_GLOBAL_PLAYER_OBJECT_H
#define LUMO_WORLD_GLOBAL_PLAYER_OBJECT_H

#include <ostream>

#include "lumo/game/side_id.h"
#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class PlayerType;

// A plain, copyable record of one player: what the last global view showed (side, number,
// goalie marker, position, velocity, body and face direction, pointing arm, action flags,
// card) and what the world model keeps across views (type, recovery, consecutive-view
// counters). The player type is borrowed from the process-wide player type set, which never
// removes entries. Single-threaded.
class GlobalPlayerObject {
 public:
  enum Card {
    YELLOW = 0,
    RED = 1,
    NO_CARD = 2,
  };

  // An unknown player; the recovery starts at the server's recover_init.
  GlobalPlayerObject();

  // Merges a newly seen record into this kept one: the view's values are copied, the type,
  // recovery and card are kept, and the pointing, tackle and foul counters count consecutive
  // views with the arm, tackle or foul flag.
  void update(const GlobalPlayerObject& seen);

  // Sets the type id and the type of that id in the player type set (null when it has none).
  void setPlayerType(int id);

  // Writes the record on one line, without a line end.
  std::ostream& print(std::ostream& os) const;

  SideID side() const { return M_side; }
  int unum() const { return M_unum; }
  bool goalie() const { return M_goalie; }
  int typeId() const { return M_type_id; }
  const PlayerType* playerType() const { return M_player_type; }
  const Vector2D& pos() const { return M_pos; }
  const Vector2D& vel() const { return M_vel; }
  const AngleDeg& body() const { return M_body; }
  const AngleDeg& face() const { return M_face; }
  double recovery() const { return M_recovery; }
  int pointtoCount() const { return M_pointto_count; }
  const AngleDeg& pointtoDir() const { return M_pointto_dir; }
  bool kicked() const { return M_kicked; }
  int tackleCount() const { return M_tackle_count; }
  int foulCount() const { return M_foul_count; }
  Card card() const { return M_card; }

 private:
  friend class GlobalVisualSensor;
  friend class GlobalWorldModel;

  SideID M_side;
  int M_unum;
  bool M_goalie;
  int M_type_id;
  const PlayerType* M_player_type;
  Vector2D M_pos;
  Vector2D M_vel;
  AngleDeg M_body;
  AngleDeg M_face;
  double M_recovery;
  int M_pointto_count;
  AngleDeg M_pointto_dir;
  bool M_kicked;
  int M_tackle_count;
  int M_foul_count;
  Card M_card;
};

}  // namespace lumo

#endif
