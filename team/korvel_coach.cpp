#include "team/korvel_coach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "lumo/game/side_id.h"
#include "lumo/log/logger.h"
#include "lumo/param/cmd_line_parser.h"
#include "lumo/params/player_param.h"
#include "lumo/params/player_type.h"
#include "lumo/params/server_param.h"
#include "lumo/world/global_player_object.h"
#include "team/korvel_logo.h"

using lumo::dlog;
using lumo::Logger;
using lumo::PlayerParam;
using lumo::PlayerType;
using lumo::PlayerTypeSet;
using lumo::ServerParam;

namespace {

// Stamina lost per cycle while running at top speed.
double staminaCost(const PlayerType& t) {
  // The dash power is taken at the type's highest effort and the stamina regained per cycle is
  // subtracted: 60 spent and 45 regained cost 15. Zero or less means the type holds its top speed
  // without tiring.
  return t.getDashPowerToKeepMaxSpeed(t.effortMax()) - t.staminaIncMax();
}

}  // namespace

KorvelCoach::KorvelCoach() : M_first_substituted(false) {
  // "(player_types " and eleven "(NN NNNNNNNNNNN)" with room to spare.
  M_player_types_message.reserve(256);
  // Hearing: the standard say-message parsers, writing into the world model's audio memory.
  addStandardSayMessageParsers();

  M_opponent_player_type_id.fill(0);
}

KorvelCoach::~KorvelCoach() = default;

bool KorvelCoach::initImpl(lumo::CmdLineParser& cmd_parser) {
  // The result is held back so that leftover options are reported even when the base class failed.
  const bool ok = CoachAgent::initImpl(cmd_parser);

  if (cmd_parser.args().size() != cmd_parser.positionalArgs().size()) {
    std::cerr << "coach: ***WARNING*** detected unsupported options: ";
    cmd_parser.print(std::cerr);
    std::cerr << std::endl;
  }

  if (!ok) {
    return false;
  }

  if (!config().useTeamGraphic()) {
    return true;
  }

  if (!config().teamGraphicFile().empty()) {
    M_team_graphic.readXpmFile(config().teamGraphicFile());
  } else {
    M_team_graphic.createXpmTiles(KORVEL_LOGO_XPM);
  }
  return true;
}

void KorvelCoach::actionImpl() {
  debugClient().addMessage("Cycle=%ld", static_cast<long>(world().time().cycle()));

  // Runs again at every decision of cycle 0 until as many tiles are confirmed as the logo has, so
  // a tile that got lost or was not sent gets another chance.
  if (world().time().cycle() == 0 && config().useTeamGraphic() &&
      teamGraphicOKSet().size() != M_team_graphic.tiles().size()) {
    sendTeamGraphic();
  }

  doSubstitute();
  sayPlayerTypes();
}

int KorvelCoach::ourSubstituteCount() const {
  return world().ourSide() == lumo::LEFT ? world().substituteCountLeft()
                                         : world().substituteCountRight();
}

void KorvelCoach::doSubstitute() {
  const std::int64_t cycle = world().time().cycle();

  if (!M_first_substituted && cycle == 0) {
    if (world().time().stopped() > 10) {
      doFirstSubstitute();
      M_first_substituted = true;
    }
    return;
  }
  if (cycle == 0 && world().gameMode().type() == lumo::GameMode::BeforeKickOff) {
    resendFirstSubstitute();
    return;
  }

  if (cycle > 0 && world().gameMode().type() != lumo::GameMode::PlayOn &&
      !world().gameMode().isPenaltyKickMode()) {
    doSubstituteTiredPlayers();
  }
}

void KorvelCoach::doFirstSubstitute() {
  const PlayerParam& pparam = PlayerParam::instance();
  const PlayerTypeSet& types = PlayerTypeSet::instance();

  std::fprintf(stderr, "id speed step inc  power  stam  karea\n");

  std::vector<const PlayerType*> candidates;
  for (int id = 0; id < pparam.playerTypes(); ++id) {
    const PlayerType* t = types.get(id);
    if (!t) {
      std::cerr << config().teamName() << " coach: "
                << " could not get the player type " << id << std::endl;
      continue;
    }
    // With any number of default players allowed, the twelve extra copies cover the goalie and ten
    // field players even if pt_max adds none.
    if (id == 0 && pparam.allowMultDefaultType()) {
      for (int i = 0; i < 12; ++i) {
        candidates.push_back(t);
      }
    }
    // Ten field players are picked from the list: more than eleven copies of a type are never
    // reached, and an absurd pt_max from a server would only make the sort below crawl.
    for (int i = 0; i < std::min(pparam.ptMax(), 11); ++i) {
      candidates.push_back(t);
    }
    std::fprintf(stderr, " %d %.3f  %2d  %.1f %5.1f %5.1f  %.3f\n", t->id(), t->realSpeedMax(),
                 t->cyclesToReachMaxSpeed(), t->staminaIncMax(),
                 t->getDashPowerToKeepMaxSpeed(t->effortMax()), staminaCost(*t), t->kickableArea());
  }

  if (config().version() >= 14.0) {
    substituteTo(1, 0);  // the goalie keeps the default type
  }

  // The default type is the goalie's, whatever the version.
  for (std::vector<const PlayerType*>::iterator it = candidates.begin(); it != candidates.end();
       ++it) {
    // One copy goes, matching the one goalie. The erase invalidates the iterator, so the loop has
    // to end right there.
    if ((*it)->id() == 0) {
      candidates.erase(it);
      break;
    }
  }

  // Each pick is the best of what is left, so the high uniform numbers get the faster types. A
  // missing teammate uses up no candidate, because the pick is made after the check.
  for (int unum = 11; unum >= 2; --unum) {
    if (world().teammate(unum)) {
      const int type = getFastestType(candidates);
      if (type != -1) {
        substituteTo(unum, type);
      }
    } else {
      std::cerr << config().teamName() << " coach: "
                << " teammate " << unum << " does not exist."
                << " skip first substitution." << std::endl;
      dlog.addText(Logger::TEAM,
                   "korvel_coach: teammate %d does not exist. skip first substitution.", unum);
    }
  }
}

void KorvelCoach::resendFirstSubstitute() {
  // Only a request that got no answer at all: one the server took or refused is not made again,
  // and one sent again is in flight for as long as the first was.
  for (const std::pair<int, int>& request : playerTypeChangesUnanswered()) {
    dlog.addText(Logger::TEAM, "korvel_coach: no answer to the change of player %d to type %d",
                 request.first, request.second);
    substituteTo(request.first, request.second);
  }
}

void KorvelCoach::doSubstituteTiredPlayers() {
  const PlayerParam& pparam = PlayerParam::instance();
  const ServerParam& sparam = ServerParam::instance();

  // Changes asked for and not confirmed yet will count too, once the server tells them.
  const std::vector<std::pair<int, int>> in_flight = playerTypeChangesInFlight();
  int count = ourSubstituteCount() + static_cast<int>(in_flight.size());
  if (count >= pparam.subsMax()) {
    return;
  }

  const std::int64_t normal_time =
      static_cast<std::int64_t>(sparam.halfTime()) * sparam.nrNormalHalfs() * 10;
  if (world().time().cycle() < normal_time - 2000) {
    return;
  }

  dlog.addText(Logger::TEAM, "korvel_coach: consider to substitute tired teammates.");

  std::vector<int> tired;
  for (const lumo::GlobalPlayerObject* p : world().teammates()) {
    if (p->recovery() < sparam.recoverInit() - 0.002) {
      tired.push_back(p->unum());
    }
  }
  if (tired.empty()) {
    dlog.addText(Logger::TEAM, "korvel_coach: no tired teammates.");
    return;
  }

  std::vector<const PlayerType*> candidates;
  for (int id : world().availablePlayerTypeId()) {
    const PlayerType* t = PlayerTypeSet::instance().get(id);
    if (!t) {
      std::cerr << config().teamName() << " coach: " << world().time()
                << " : Could not get player type. id=" << id << std::endl;
      continue;
    }
    candidates.push_back(t);
  }

  // A type asked for and not confirmed yet is taken: the world model has not counted it.
  for (const std::pair<int, int>& request : in_flight) {
    const auto it =
        std::find_if(candidates.begin(), candidates.end(),
                     [&request](const PlayerType* t) { return t->id() == request.second; });
    if (it != candidates.end()) {
      candidates.erase(it);
    }
  }

  for (int unum : tired) {
    // Neither a player whose change is in flight nor a change the server refused and would
    // refuse again: the choice is among the other types.
    std::vector<const PlayerType*> open;
    for (const PlayerType* t : candidates) {
      if (!playerTypeChangeHeld(unum, t->id())) {
        open.push_back(t);
      }
    }
    const int type = getFastestType(open);
    if (type != -1) {
      candidates.erase(std::find_if(candidates.begin(), candidates.end(),
                                    [type](const PlayerType* t) { return t->id() == type; }));
      substituteTo(unum, type);
      ++count;
      if (count >= pparam.subsMax()) {
        break;
      }
    }
  }
}

int KorvelCoach::getFastestType(std::vector<const PlayerType*>& candidates) const {
  // The lambda is called again for every comparison of the sort and the scan, so it must be cheap
  // and give the same answer for the same type. Example: 1.050 with 8 cycles sorts before 1.044
  // with 6, but the second lies within 0.01 and needs fewer cycles, so it is chosen.
  return pickFastestType(candidates, [](const PlayerType* t) {
    return TypeSpeed{t->id(), t->realSpeedMax(), t->cyclesToReachMaxSpeed(), staminaCost(*t)};
  });
}

void KorvelCoach::substituteTo(int unum, int type) {
  if (world().time().cycle() > 0 && ourSubstituteCount() >= PlayerParam::instance().subsMax()) {
    std::cerr << "***Warning*** " << config().teamName() << " coach: over the substitution max."
              << " cannot change the player " << unum << " to type " << type << std::endl;
    return;
  }

  // The default type is never used up while the server allows any number of players to keep
  // it (the list of available types holds no copy of it then): the coach's own choice of it
  // is not refused.
  const bool unlimited_default = type == 0 && PlayerParam::instance().allowMultDefaultType();
  const std::vector<int>& available = world().availablePlayerTypeId();
  if (!unlimited_default &&
      std::find(available.begin(), available.end(), type) == available.end()) {
    std::cerr << "***ERROR*** " << config().teamName() << " coach: "
              << " cannot change the player " << unum << " to type " << type << std::endl;
    return;
  }

  if (!doChangePlayerType(unum, type)) {
    return;  // refused with its reason, or the send failed
  }
  std::cout << config().teamName() << " coach: "
            << "change player " << unum << " to type " << type << std::endl;
}

void KorvelCoach::sayPlayerTypes() {
  if (!config().useFreeform() || !world().canSendFreeform()) {
    return;
  }

  const lumo::SideID their_side = lumo::oppositeSide(world().ourSide());
  std::array<int, 11> ids = M_opponent_player_type_id;
  int changes = 0;
  for (int unum = 1; unum <= 11; ++unum) {
    const int id = world().playerTypeId(their_side, unum);
    if (id != ids[unum - 1]) {
      ids[unum - 1] = id;
      // A withdrawn type was wrong: the players must hear that it is unknown again.
      if (id != -1 || world().opponentTypeWithdrawn(unum)) {
        ++changes;
      }
    }
  }
  if (changes == 0) {
    // Only types that became unknown: nothing to tell, but remember them as they are.
    M_opponent_player_type_id = ids;
    return;
  }

  std::string& msg = M_player_types_message;
  msg.assign("(player_types ");
  for (int unum = 1; unum <= 11; ++unum) {
    char buf[24];
    std::snprintf(buf, sizeof(buf), "(%d %d)", unum, ids[unum - 1]);
    msg += buf;
  }
  msg += ')';

  // Announced only once the message went out; a refused one is tried again next time.
  if (!doSayFreeform(msg)) {
    return;
  }
  M_opponent_player_type_id = ids;
  std::cout << config().teamName() << " coach: " << world().time() << " sent freeform " << msg
            << std::endl;
}

void KorvelCoach::sendTeamGraphic() {
  int count = 0;
  const lumo::TeamGraphic::Map& tiles = M_team_graphic.tiles();
  for (lumo::TeamGraphic::Map::const_reverse_iterator it = tiles.rbegin(); it != tiles.rend();
       ++it) {
    // Tiles confirmed in the meantime are skipped, so a repeated call sends just the remainder.
    if (teamGraphicOKSet().count(it->first) != 0) {
      continue;
    }
    // A failed send ends this round; the tiles not reached stay unconfirmed and are tried at a
    // later decision of cycle 0.
    if (!doTeamGraphic(it->first.first, it->first.second, M_team_graphic)) {
      break;
    }
    ++count;
  }

  if (count > 0) {
    std::cout << config().teamName() << " coach: " << world().time() << " send team_graphic "
              << count << " tiles" << std::endl;
  }
}
