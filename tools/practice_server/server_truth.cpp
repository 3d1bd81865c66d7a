/*
 * Applies player type changes to the rosters and the simulated world, tells each client as much of
 * a change as its side may know, and records on the coaches' scorecards what really happened. A
 * coach's request and the opponent's plan both go through changeType, while the automatic changes
 * at kick-off are made separately but send the same notices. noticeTypeChange adds the entries
 * that trackReveals and judgeAnnouncement later complete, so a change has to be noticed before it
 * can be dated or judged. The referee's cycle is the clock for all of these records.
 */
#include <algorithm>
#include <iostream>

#include "tools/practice_server/server.h"
#include "tools/practice_server/server_internal.h"

// The practice server's rules of type changes and its knowledge of the truth: notices, the
// automatic types at kick-off, its own coach's plan, tired players, and the judging of the
// coach's announcements.
namespace practice {

SubPhase PracticeServer::subPhase() const {
  // Play on first, then the clock: at or after the end of the normal time nobody changes.
  if (M_referee->isPlayOn()) {
    return SubPhase::PLAY_ON;
  }
  const long normal =
      static_cast<long>(M_referee->config().half_cycles) * M_referee->config().halves;
  // With half_cycles 3000 and halves 2 the limit is 6000. After the kick-off a stoppage at cycle
  // 5999 still gives STOPPED, but one at 6000 gives GAME_OVER even when the referee has not ended
  // the game.
  if (M_referee->isGameOver() || M_referee->cycle() >= normal) {
    return SubPhase::GAME_OVER;
  }
  if (!M_referee->kickedOff()) {
    return SubPhase::BEFORE_KICK_OFF;
  }
  return SubPhase::STOPPED;
}

std::string PracticeServer::modeWord() const {
  return Referee::playModeWord(M_referee->mode(), M_referee->modeSide());
}

// Returns an empty string on success, otherwise the roster's refusal, and then nothing has been
// changed, noticed or recorded. A null requester, as the opponent's plan passes, leaves out the
// coach's own records and the ok reply but not the notices.
std::string PracticeServer::changeType(int side, int unum, int type, const std::string& by,
                                       CoachSession* requester) {
  Roster& roster = *M_rosters[side];
  const std::string refusal = roster.check(unum, type, subPhase());
  if (!refusal.empty()) {
    return refusal;
  }
  Player& p = M_world->player(side, unum);
  // Both sides share one row of indexes: side 1, number 3 gives 1 * 11 + 3 - 1 = 13. The brain's
  // sprinters use the same layout.
  const int index = side * 11 + unum - 1;
  // Old type and recovery are read before the world changes the player, since the record and the
  // notices below need the values from before the change.
  const int from = p.type_id;
  const double recovery = p.recovery;
  const long cycle = M_referee->cycle();
  // Acknowledged and announced even when the simulator's bookkeeping leaves the type as it is.
  if (roster.apply(unum, type, cycle > 0)) {
    M_world->changeType(p, type);
    // A player who gets a new type stops sprinting, which ends for that player the run that
    // applyTiredness started.
    M_brain->removeSprinter(index);
  }
  // Requests accepted before the kick-off are only listed as number and type; from the kick-off on
  // they become full Substitution records with cycle and recovery.
  if (requester && !M_referee->kickedOff()) {
    M_card.coaches[requester->card].first_substitution_requests.emplace_back(unum, type);
  }
  if (requester && M_referee->kickedOff()) {
    Substitution sub;
    sub.cycle = cycle;
    sub.unum = unum;
    sub.from = from;
    sub.to = type;
    sub.recovery = recovery;
    sub.heard_recovery = M_heard_recovery[index];
    // The margin keeps a tiny loss from counting as tired: with recover_init 1.0 the limit is
    // 0.998, so a recovery of 0.999 is not tired and 0.99 is.
    sub.tired = recovery < M_params.value("recover_init") - 0.002;
    M_card.coaches[requester->card].substitutions.push_back(sub);
  }
  noticePlayers(side, unum, type);
  for (auto& s : M_sessions) {
    if (s->active) {
      noticeTypeChange(*s, side, unum, type, from, by);
    }
  }
  if (requester) {
    send(*requester,
         "(ok change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")");
  }
  return "";
}

// Team mates get the number and the new type, the other side's players the number alone, so the
// type must never slip into the second text.
void PracticeServer::noticePlayers(int side, int unum, int type) {
  const std::string own =
      "(change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")";
  const std::string other = "(change_player_type " + std::to_string(unum) + ")";
  for (auto& ps : M_player_sessions) {
    sendToPlayer(*ps, ps->side == side ? own : other);
  }
}

void PracticeServer::noticeTypeChange(CoachSession& s, int side, int unum, int type, int from,
                                      const std::string& by) {
  // Coaches of the protocols before 7 are not told of type changes.
  const bool told = s.version >= 7.0;
  if (s.side == side) {
    if (told) {
      send(s, "(change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")");
    }
    return;
  }
  // The opponents' coach learns only that the player changed; the scorecard keeps the truth.
  if (told) {
    send(s, "(change_player_type " + std::to_string(unum) + ")");
  }
  // This entry is made whatever the protocol version, so a coach who was not told still has the
  // change on its card. Entries are appended in order of time, and judgeAnnouncement relies on
  // that order.
  OpponentChange ch;
  ch.unum = unum;
  ch.type = type;
  ch.previous = from;
  ch.cycle = M_referee->cycle();
  ch.mode = modeWord();
  ch.by = by;
  M_card.coaches[s.card].opponent_changes.push_back(ch);
}

void PracticeServer::kickOffTypes() {
  std::vector<double> speeds;
  for (const HeteroType& t : M_types) {
    speeds.push_back(t.realSpeedMax(M_params.value("max_dash_power")));
  }
  for (auto& s : M_sessions) {
    // The card is filled before the rosters make their automatic changes below, so it holds the
    // types as they stood until then. Sessions that are no longer active get their card filled
    // too; only the notices skip them.
    CoachCard& card = M_card.coaches[s->card];
    for (int u = 1; u <= 11; ++u) {
      card.kick_off_types[u - 1] = M_world->player(s->side, u).type_id;
    }
    card.kicked_off = true;
    card.fastest_types = fastestTypesChosen(card.kick_off_types, speeds);
  }
  for (int side = LEFT; side <= RIGHT; ++side) {
    // Stays 0, which is no player's number, when the side has no goalie.
    int goalie = 0;
    for (int u = 1; u <= 11; ++u) {
      if (M_world->player(side, u).goalie) {
        goalie = u;
      }
    }
    for (const auto& change : M_rosters[side]->kickOff(goalie)) {
      Player& p = M_world->player(side, change.first);
      const int from = p.type_id;
      M_world->changeType(p, change.second);
      noticePlayers(side, change.first, change.second);
      for (auto& s : M_sessions) {
        if (s->active) {
          noticeTypeChange(*s, side, change.first, change.second, from, "server");
        }
      }
    }
  }
}

void PracticeServer::runOpponentPlan(bool half_time_now) {
  if (!M_opts.opponent_plan_given && M_side_external[M_opts.opponent_side]) {
    return;  // player clients have a coach of their own; only a given plan changes them
  }
  const long cycle = M_referee->cycle();
  const long normal =
      static_cast<long>(M_referee->config().half_cycles) * M_referee->config().halves;
  for (OpponentEvent& ev : M_opts.opponent_plan) {
    if (ev.done) {
      continue;
    }
    bool due = false;
    switch (ev.when) {
      case OpponentEvent::BEFORE_KICK_OFF:
        // A short kick_off_wait lowers the threshold: with a wait of 2 the event is due after 2
        // cycles in the mode, with 100 after 5.
        due = !M_referee->kickedOff() && M_referee->mode() == Mode::BEFORE_KICK_OFF &&
              M_referee->cyclesInMode() >= std::min(5, M_opts.kick_off_wait);
        break;
      case OpponentEvent::HALF_TIME:
        due = half_time_now;
        break;
      case OpponentEvent::STOPPAGE: {
        // A negative cycle stands for a third of the normal time: 6000 cycles give 2000. The event
        // then waits for the first stoppage at or after that cycle.
        const long at = ev.cycle >= 0 ? ev.cycle : normal / 3;
        due = subPhase() == SubPhase::STOPPED && cycle >= at;
        break;
      }
    }
    if (!due) {
      continue;
    }
    // Marked before the changes are tried, so an event runs once and a refused change is logged
    // but not tried again.
    ev.done = true;
    for (const auto& c : ev.changes) {
      const std::string refusal =
          changeType(M_opts.opponent_side, c.first, c.second, "coach", nullptr);
      M_card.opponent_script.push_back("cycle " + std::to_string(cycle) + " (" + modeWord() +
                                       "): " + std::string(1, sideLetter(M_opts.opponent_side)) +
                                       std::to_string(c.first) + " -> " + std::to_string(c.second) +
                                       (refusal.empty() ? " ok" : " " + refusal));
    }
  }
}

void PracticeServer::applyTiredness() {
  if (M_opts.tire_cycle < 0 || M_referee->cycle() < M_opts.tire_cycle) {
    return;
  }
  const long at = M_opts.tire_cycle;
  // The negative value makes the check at the top return from now on.
  M_opts.tire_cycle = -1;  // once
  std::set<int> sprinters;
  // Ten percent under the stamina level at which recovery starts to fall: 0.3 * 8000 * 0.9 = 2160.
  // The min below only lowers stamina, so a player already under this keeps its value.
  const double low = M_params.value("recover_dec_thr") * M_params.value("stamina_max") * 0.9;
  for (int unum : M_opts.tire_unums) {
    Player& p = M_world->player(M_opts.tire_side, unum);
    p.stamina = std::min(p.stamina, low);
    sprinters.insert(M_opts.tire_side * 11 + unum - 1);
  }
  M_brain->setSprinters(sprinters);
  if (M_opts.verbose) {
    std::cerr << "practice_server: [" << M_referee->cycle() << "] players tire (from cycle " << at
              << ")\n";
  }
}

void PracticeServer::trackReveals(bool analysable) {
  const long cycle = M_referee->cycle();
  const bool running = M_referee->clockRunning();
  // A change counts as revealed once two cycles in a row could be analysed with the clock running,
  // the second of them later than the change. A change at cycle 100 with 100 and 101 both
  // analysable gets reveal_cycle 101, and a date once set stays.
  if (analysable && running && M_prev_analysable_cycle == cycle - 1) {
    for (CoachCard& card : M_card.coaches) {
      for (OpponentChange& ch : card.opponent_changes) {
        if (ch.reveal_cycle < 0 && ch.cycle < cycle) {
          ch.reveal_cycle = cycle;
        }
      }
    }
  }
  // With -2 the next cycle cannot match, not even cycle 0, whose predecessor would be -1.
  M_prev_analysable_cycle = analysable && running ? cycle : -2;
}

void PracticeServer::judgeAnnouncement(CoachSession& s, const std::string& text) {
  std::array<int, 11> types;
  if (!parsePlayerTypesAnnouncement(text, &types)) {
    return;
  }
  CoachCard& card = M_card.coaches[s.card];
  ++card.announcements;
  const long cycle = M_referee->cycle();
  const int opponent = 1 - s.side;
  for (int u = 1; u <= 11; ++u) {
    const int said = types[u - 1];
    // A negative type means that the announcement says nothing about this player.
    if (said < 0) {
      continue;
    }
    // Later entries overwrite earlier ones, so this ends as the player's newest change, and the
    // announcement is judged against that one alone.
    OpponentChange* last = nullptr;
    for (OpponentChange& ch : card.opponent_changes) {
      if (ch.unum == u) {
        last = &ch;
      }
    }
    const int truth = M_world->player(opponent, u).type_id;
    if (!last) {
      if (said != truth) {
        ++card.announcements_unchanged_wrong;
      }
      continue;
    }
    // Said before the coach could know of the change: the type the player had before the
    // first of its changes in this step or the last (a plan may change one player twice in
    // one step).
    const OpponentChange* first_recent = nullptr;
    for (const OpponentChange& ch : card.opponent_changes) {
      if (ch.unum == u && cycle - ch.cycle <= 1) {
        first_recent = &ch;
        break;
      }
    }
    // Example: a player goes from type 0 to 3 and then to 5, both at cycle 200. Saying 0 at cycle
    // 201 is passed over, because the first recent change has previous 0; saying 0 at 202 is taken
    // as the announcement of the last change.
    if (first_recent && said != last->type && said == first_recent->previous &&
        last->announced_cycle < 0) {
      continue;
    }
    // The first announcement after a change is stored whether right or wrong; only later,
    // different ones reach the list of wrong types.
    if (last->announced_cycle < 0) {
      last->announced_cycle = cycle;
      last->announced_type = said;
    } else if (said != last->announced_type) {
      bool known = false;
      for (const auto& w : last->wrong) {
        known = known || w.second == said;
      }
      // Each wrong type is listed once per change. If 3 was announced first and the truth is 5, a
      // later 4 is added, a second 4 is not, and 5 never is.
      if (!known && said != last->type) {
        last->wrong.emplace_back(cycle, said);
      }
    }
  }
}

}  // namespace practice
