/*
 * Keeps one player's record up to date from view to view. A record freshly filled by the sensor
 * goes through update, which overwrites what was seen and advances the counters; setPlayerType
 * then ties the record to a player type, and print writes it out for logs.
 */
#include "lumo/world/global_player_object.h"

#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"

namespace lumo {

GlobalPlayerObject::GlobalPlayerObject()
    : M_side(NEUTRAL),
      M_unum(-1),
      M_goalie(false),
      M_type_id(-1),
      M_player_type(nullptr),
      M_pos(Vector2D::INVALIDATED),
      M_vel(0.0, 0.0),
      M_body(0.0),
      M_face(0.0),
      M_recovery(ServerParam::instance().recoverInit()),
      M_pointto_count(0),
      M_pointto_dir(0.0),
      M_kicked(false),
      M_tackle_count(0),
      M_foul_count(0),
      M_card(NO_CARD) {}

void GlobalPlayerObject::update(const GlobalPlayerObject& seen) {
  M_side = seen.M_side;
  M_unum = seen.M_unum;
  M_goalie = seen.M_goalie;
  M_pos = seen.M_pos;
  M_vel = seen.M_vel;
  M_body = seen.M_body;
  M_face = seen.M_face;
  M_kicked = seen.M_kicked;

  // Only the sign of the seen count matters. A player first listed with its arm out enters with 1,
  // the next such view makes it 2, and one view without the arm sets it back to 0, while the last
  // direction stays stored.
  if (seen.M_pointto_count > 0) {
    ++M_pointto_count;
    M_pointto_dir = seen.M_pointto_dir;
  } else {
    M_pointto_count = 0;
  }
  M_tackle_count = seen.M_tackle_count > 0 ? M_tackle_count + 1 : 0;
  M_foul_count = seen.M_foul_count > 0 ? M_foul_count + 1 : 0;
}

void GlobalPlayerObject::setPlayerType(int id) {
  M_type_id = id;
  // Looked up in the map itself: -1 has no entry here (the set's get would answer its dummy
  // type), and an id the server has not announced is no error worth a line every view.
  const auto& types = PlayerTypeSet::instance().playerTypeMap();
  const auto it = types.find(id);
  // The world model repeats this lookup at each new view, so a null pointer turns into the type
  // once the set holds the id.
  M_player_type = (it == types.end()) ? nullptr : &it->second;
}

std::ostream& GlobalPlayerObject::print(std::ostream& os) const {
  os << "Player (" << (M_side == LEFT ? "l " : "r ") << M_unum << (M_goalie ? " g) " : ") ") << '('
     << M_pos.x << ", " << M_pos.y << ')' << ' ' << '(' << M_vel.x << ", " << M_vel.y << ')' << ' '
     << M_body.degrees() << ' ' << M_face.degrees();
  if (M_pointto_count > 0) {
    os << " arm:cycle=" << M_pointto_count << "dir=" << M_pointto_dir.degrees();
  }
  if (M_kicked) {
    os << " kicked";
  }
  if (M_tackle_count > 0) {
    os << " tackle=" << M_tackle_count;
  }
  return os;
}

}  // namespace lumo
