#include "tools/practice_team/coach_agent.h"

#include "tools/practice_team/play_mode.h"

namespace practice_team {

// M_done takes its size from the member M_plan, as the parameter is already moved from; M_plan
// must stay declared before M_done.
CoachAgent::CoachAgent(std::string team, int version, std::vector<PlanEvent> plan)
    : M_team(std::move(team)),
      M_version(version),
      M_plan(std::move(plan)),
      M_done(M_plan.size(), false) {}

std::string CoachAgent::initCommand() const {
  return "(init " + M_team + " (version " + std::to_string(M_version) + "))";
}

void CoachAgent::setStartMode(const std::string& mode, long time) {
  if (!mode.empty()) {
    M_mode = mode;
  }
  M_time = time;
  if (time > 0 || mode.rfind("kick_off_", 0) == 0) {
    M_kicked_off = true;
  }
}

void CoachAgent::handle(const ServerMessage& m, std::vector<std::string>* out,
                        std::vector<std::string>* log) {
  switch (m.kind) {
    case ServerMessage::INIT:
      if (!M_registered && m.word == "ok") {
        M_registered = true;
        M_side = m.side;
        log->push_back(prefix() + "registered on side " + std::string(1, m.side));
        out->push_back("(eye on)");
      }
      break;
    case ServerMessage::SEE_GLOBAL:
      M_time = m.time;
      if (M_time > 0) {
        M_kicked_off = true;
      }
      if (!M_sync) {
        act(out, log);
      }
      break;
    case ServerMessage::THINK:
      M_sync = true;
      act(out, log);
      out->push_back("(done)");
      break;
    case ServerMessage::REFEREE: {
      M_time = m.time;
      if (m.word == "half_time") {
        M_half_time_break = true;
      }
      std::string mode;
      if (modeAfterReferee(m.word, &mode)) {
        M_mode = mode;
        if (mode.rfind("kick_off_", 0) == 0) {
          M_kicked_off = true;
          M_half_time_break = false;
        }
        if (mode == "time_over") {
          M_time_over = true;
        }
      }
      break;
    }
    case ServerMessage::OK:
      if (m.text.rfind("(ok change_player_type", 0) == 0) {
        reply(m, log);
      }
      break;
    case ServerMessage::WARNING:
    case ServerMessage::ERROR:
      if (!M_registered) {
        M_refused = true;
        log->push_back(prefix() + "could not register: " + m.text);
      } else if (!M_pending.empty()) {
        reply(m, log);
      } else {
        log->push_back(prefix() + "gets " + m.text + " at cycle " + std::to_string(M_time));
      }
      break;
    case ServerMessage::TYPE_NOTICE:
    case ServerMessage::FULLSTATE:
    case ServerMessage::SENSE_BODY:
    case ServerMessage::PLAYER_TYPE:
    case ServerMessage::SERVER_PARAM:
    case ServerMessage::OTHER:
      break;
  }
}

void CoachAgent::reply(const ServerMessage& m, std::vector<std::string>* log) {
  log->push_back(prefix() + "gets " + m.text + " at cycle " + std::to_string(M_time));
  if (M_pending.empty()) {
    return;
  }
  // Requests and answers are paired by order alone, so the front entry is the one being answered.
  const Change c = M_pending.front();
  M_pending.pop_front();
  // The count includes the request just refused: with MAX_ASKS at 3, refusals one and two are
  // queued again and the third drops the change.
  if (m.kind == ServerMessage::WARNING && m.word == "cannot_sub_while_playon" &&
      c.asks < MAX_ASKS) {
    M_retry.push_back(c);
  }
}

void CoachAgent::ask(Change change, std::vector<std::string>* out, std::vector<std::string>* log) {
  ++change.asks;
  const std::string command = "(change_player_type " + std::to_string(change.unum) + " " +
                              std::to_string(change.type) + ")";
  out->push_back(command);
  M_pending.push_back(change);
  log->push_back(prefix() + "asks " + command + " at cycle " + std::to_string(M_time));
}

void CoachAgent::act(std::vector<std::string>* out, std::vector<std::string>* log) {
  if (!M_registered || M_time_over) {
    return;
  }
  const ModeInfo info = classifyMode(M_mode, M_side == 0 ? 'l' : M_side);
  const bool before_kick_off = info.phase == Phase::BEFORE_KICK_OFF;
  if (info.stoppage && !M_retry.empty()) {
    const std::vector<Change> again = std::move(M_retry);
    M_retry.clear();
    for (const Change& c : again) {
      ask(c, out, log);
    }
  }
  for (std::size_t i = 0; i < M_plan.size(); ++i) {
    if (M_done[i]) {
      continue;
    }
    const PlanEvent& ev = M_plan[i];
    bool due = false;
    switch (ev.when) {
      case PlanEvent::BEFORE_KICK_OFF:
        if (M_kicked_off) {
          M_done[i] = true;
          log->push_back(prefix() + "skips its before_kick_off changes: registered after kick-off");
          continue;
        }
        due = before_kick_off && M_time == 0;
        break;
      case PlanEvent::HALF_TIME:
        // The second case covers a coach that starts during the break: before_kick_off at cycle
        // 3000 counts as half time without a half_time message.
        due = before_kick_off && (M_half_time_break || (M_kicked_off && M_time > 0));
        break;
      case PlanEvent::STOPPAGE:
        // An event for cycle 100 still goes out at cycle 130 if that is the first stoppage after
        // it.
        due = info.stoppage && M_time >= ev.cycle;
        break;
    }
    if (!due) {
      continue;
    }
    // Marked before asking, so an event is issued once; refused changes come back only through
    // M_retry.
    M_done[i] = true;
    for (const auto& [unum, type] : ev.changes) {
      ask(Change{unum, type, 0}, out, log);
    }
  }
}

}  // namespace practice_team
