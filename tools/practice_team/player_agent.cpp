#include "tools/practice_team/player_agent.h"

#include <algorithm>
#include <random>

#include "tools/practice_team/say_items.h"
#include "tools/practice_team/world_view.h"

namespace practice_team {

std::uint32_t playerSeed(std::uint32_t seed, const std::string& team, int index) {
  std::uint32_t hash = 2166136261u;  // FNV-1a: the same on every platform, unlike std::hash
  for (unsigned char c : team) {
    hash = (hash ^ c) * 16777619u;
  }
  // The three values are mixed as separate words, not added, so seed 1 with index 2 and seed 2
  // with index 1 are different inputs.
  std::seed_seq seq{seed, hash, static_cast<std::uint32_t>(index)};
  std::uint32_t out = 0;
  seq.generate(&out, &out + 1);
  return out;
}

PlayerAgent::PlayerAgent(std::string team, int version, bool goalie, std::uint32_t seed,
                         const PlayerSettings& settings)
    : M_team(std::move(team)),
      M_version(version),
      M_goalie(goalie),
      M_seed(seed),
      M_settings(settings) {}

std::string PlayerAgent::initCommand() const {
  return "(init " + M_team + " (version " + std::to_string(M_version) + ")" +
         (M_goalie ? " (goalie))" : ")");
}

void PlayerAgent::setMode(const std::string& mode, long time) {
  M_mode = mode;
  // rfind from position 0 is a prefix test. A time above 0 also counts as started, which covers
  // joining a match whose kick-off mode was not heard. The flag is never cleared.
  if (mode.rfind("kick_off_", 0) == 0 || time > 0) {
    M_started = true;
  }
  if (mode == "time_over") {
    M_time_over = true;
  }
}

void PlayerAgent::handle(const ServerMessage& m, std::vector<std::string>* out,
                         std::vector<std::string>* notes) {
  switch (m.kind) {
    case ServerMessage::INIT:
      if (M_side == 0 && m.unum >= 1) {
        M_side = m.side;
        M_unum = m.unum;
        M_brain = std::make_unique<Brain>(M_unum, M_goalie, M_seed, M_settings.brain);
        setMode(m.word, 0);
      }
      break;
    case ServerMessage::PLAYER_TYPE:
      M_types.add(m.player_type);
      break;
    case ServerMessage::SERVER_PARAM:
      M_stamina.setServerParam(m.server_param);
      break;
    case ServerMessage::FULLSTATE:
      if (!M_brain) {
        break;
      }
      M_have_fullstate = true;
      M_time = m.time;
      setMode(m.full.pmode, m.time);
      trackStamina(m.full);
      M_brain->observe(viewFromFullState(m.full, M_side));
      // In synchronous mode a "(think)" follows the first full state within the same cycle;
      // acting on that full state as well would send two commands in one cycle.
      if (!M_sync && ++M_fullstates_without_think >= 2) {
        act(out);
      }
      break;
    case ServerMessage::SENSE_BODY:
      M_time = m.time;
      if (!M_have_fullstate && ++M_bodies_without_fullstate == FULLSTATE_PATIENCE) {
        notes->push_back(
            std::string("no full state from the server: run it with server::fullstate_") +
            (M_side == 'r' ? "r" : "l") + "=true");
      }
      break;
    case ServerMessage::THINK:
      M_sync = true;
      act(out);
      out->push_back("(done)");
      break;
    case ServerMessage::REFEREE: {
      M_time = std::max(M_time, m.time);
      std::string mode;
      if (modeAfterReferee(m.word, &mode)) {
        setMode(mode, m.time);
      }
      break;
    }
    case ServerMessage::WARNING:
    case ServerMessage::ERROR:
      notes->push_back(m.text);
      break;
    case ServerMessage::TYPE_NOTICE:
      // The full state carries every player's type, but a change to another copy of the type
      // he has shows no new type there: the notice of his own change tells of the refill.
      if (m.unum == M_unum && m.type >= 0) {
        M_stamina.restore();
      }
      break;
    case ServerMessage::OK:
    case ServerMessage::SEE_GLOBAL:
    case ServerMessage::OTHER:
      break;
  }
}

void PlayerAgent::trackStamina(const FullState& fs) {
  for (const FullStatePlayer& p : fs.players) {
    if (p.side != M_side || p.unum != M_unum || p.stamina < 0.0) {
      continue;
    }
    // A new type comes with a refilled player.
    const bool new_type = M_own_type >= 0 && p.type >= 0 && p.type != M_own_type;
    M_stamina.update(p.stamina, p.effort, p.capacity, M_types.get(p.type < 0 ? 0 : p.type));
    // So does the kick-off of each normal half, after the break before it.
    const bool half_starts = M_stamina_mode == "before_kick_off" &&
                             fs.pmode.rfind("kick_off_", 0) == 0 &&
                             fs.time < M_stamina.serverParam().normalTimeCycles();
    if (new_type || half_starts) {
      M_stamina.restore();
    }
    if (p.type >= 0) {
      M_own_type = p.type;
    }
    M_stamina_mode = fs.pmode;
    return;
  }
}

void PlayerAgent::act(std::vector<std::string>* out) {
  if (!M_brain || M_time_over) {
    return;
  }
  const Command c = M_brain->decide(M_types);
  if (c.kind != Command::NONE) {
    ++M_sent[c.kind];
    out->push_back(c.text());
  }
  // Stamina and recovery for the coach, each player at its own turn of the period.
  ++M_acts;
  const int period = M_settings.say_period;
  if (period > 0 && M_stamina.known() && M_acts % period == M_unum % period) {
    const ServerParamInfo& param = M_stamina.serverParam();
    const std::string said =
        staminaItem(M_stamina.stamina(), param) + recoveryItem(M_stamina.recovery(), param);
    if (static_cast<int>(said.size()) <= param.say_msg_size) {
      ++M_says;
      out->push_back(sayCommand(said));
    }
  }
}

}  // namespace practice_team
