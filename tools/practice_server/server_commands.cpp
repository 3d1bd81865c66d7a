#include <algorithm>
#include <iostream>

#include "tools/practice_server/coach_commands.h"
#include "tools/practice_server/server.h"
#include "tools/practice_server/server_internal.h"

// The practice server's answers to a registered coach's commands.
namespace practice {

// Records a refusal even when send drops the message because the server is silent or a fault
// strikes.
void PracticeServer::reply(CoachSession& s, const std::string& command, const std::string& text) {
  send(s, text);
  if (detail::isRefusal(text)) {
    CoachCard& card = M_card.coaches[s.card];
    card.refused.emplace_back(command, text);
    if (!M_referee->kickedOff() && detail::commandHead(command) == "change_player_type") {
      card.first_substitution_refusals.push_back(command + " -> " + text);
    }
  }
}

void PracticeServer::dispatch(CoachSession& s, const std::string& text) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.commands;
  // The command's name alone chooses; commands without arguments ignore the rest of the text.
  const std::string head = coachCommandName(text);
  if (head.empty()) {
    reply(s, text, "(error illegal_command_form)");
    return;
  }
  const long cycle = M_referee->cycle();
  if (head == "check_ball") {
    reply(s, text,
          "(ok check_ball " + std::to_string(cycle) + " " +
              ballPlace(*M_world, M_params.value("goal_width")) + ")");
  } else if (head == "look") {
    reply(s, text, okLook(*M_world, M_names, cycle));
  } else if (head == "team_names") {
    reply(s, text,
          "(ok team_names (team l " + M_names.left + ") (team r " + M_names.right + "))\n");
  } else if (head == "say") {
    handleSay(s, text);
  } else if (head == "bye") {
    ++card.byes;
    s.active = false;
    s.think_pending = false;
    card.bye = true;
    card.bye_cycle = cycle;
    M_team_left_coach[s.side] = true;
    std::cerr << "practice_server: coach of " << s.team << " said goodbye at cycle " << cycle
              << "\n";
  } else if (head == "eye") {
    std::string word;
    if (readEyeWord(text, &word) && (word == "on" || word == "off")) {
      s.eye = word == "on";
      reply(s, text, "(ok eye " + word + ")");
    } else {
      reply(s, text, "(error illegal_command_form)");
    }
  } else if (head == "change_player_type") {
    handleChangePlayerType(s, text);
  } else if (head == "done") {
    if (s.think_pending) {
      s.think_pending = false;
      card.think_to_done_us.push_back(detail::elapsedUs(s.think_sent, Clock::now()));
      ++card.dones;
    }
  } else if (head == "compression") {
    handleCompression(s, text);
  } else if (head == "team_graphic") {
    handleTeamGraphic(s, text);
  } else {
    // An init on the coach's own port is no command of a registered coach either.
    reply(s, text, "(error unknown_command)");
  }
}

void PracticeServer::handleChangePlayerType(CoachSession& s, const std::string& command) {
  int unum = 0;
  int type = 0;
  switch (readTypeChange(command, &unum, &type)) {
    case TypeChangeForm::TYPE: {
      const std::string refusal = changeType(s.side, unum, type, "coach", &s);
      if (!refusal.empty()) {
        reply(s, command, refusal);
      }
      return;
    }
    case TypeChangeForm::GOALIE:
      if (M_referee->isPlayOn()) {
        reply(s, command, "(warning cannot_change_goalie_while_playon)");
        return;
      }
      changeToGoalie(s, command, unum);
      return;
    case TypeChangeForm::ILLEGAL:
      break;
  }
  reply(s, command, "(error illegal_command_form)");
}

void PracticeServer::changeToGoalie(CoachSession& s, const std::string& command, int unum) {
  // Among the players on the field a goalie refuses the change, whoever is named.
  Player* candidate = nullptr;
  for (int u = 1; u <= 11; ++u) {
    Player& p = M_world->player(s.side, u);
    if (!p.enabled) {
      continue;
    }
    if (p.goalie) {
      reply(s, command, "(error goalie_already_exists)");
      return;
    }
    if (u == unum) {
      candidate = &p;
    }
  }
  if (candidate == nullptr) {
    reply(s, command, "(warning no_such_player)");
    return;
  }
  candidate->goalie = true;
  // Told to the players and coaches of protocol 16 and later.
  const std::string notice = std::string("(change_player_type ") + sideLetter(s.side) + " " +
                             std::to_string(unum) + " goalie)";
  for (auto& ps : M_player_sessions) {
    if (ps->version >= 16.0) {
      sendToPlayer(*ps, notice);
    }
  }
  for (auto& other : M_sessions) {
    if (other->active && other->version >= 16.0) {
      send(*other, notice);
    }
  }
  reply(s, command, "(ok change_player_type " + std::to_string(unum) + " goalie)");
}

void PracticeServer::handleSay(CoachSession& s, const std::string& command) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.freeform_sent;
  const int size_max = M_params.intValue("say_coach_msg_size");
  std::string text;
  if (s.version < 7.0) {
    // The old protocols: the play mode, the count, then the form.
    if (M_referee->isPlayOn()) {
      ++card.freeform_refused;
      reply(s, command, "(warning cannot_say_while_playon)");
      return;
    }
    // The simulator counts no message of these protocols: only a limit of 0 refuses.
    const int allowed = M_params.intValue("say_coach_cnt_max");
    if (allowed == 0) {
      ++card.freeform_refused;
      reply(s, command, "(error said_too_many_messages)");
      return;
    }
    if (!readOldSay(command, size_max, &text)) {
      ++card.freeform_refused;
      reply(s, command, "(error illegal_command_form)");
      return;
    }
  } else if (!readFreeformSay(command, size_max, &text)) {
    // The message is read before anything is counted or the play mode looked at.
    ++card.freeform_refused;
    reply(s, command, "(error could_not_parse_say)");
    return;
  }
  const long cycle = M_referee->cycle();
  const long normal =
      static_cast<long>(M_referee->config().half_cycles) * M_referee->config().halves;
  const std::string r = s.version < 7.0
                            ? std::string("(ok say)")
                            : s.freeform->say(text, M_referee->isPlayOn(), cycle,
                                              M_referee->lastPlayOnStart(), cycle >= normal);
  reply(s, command, r);
  if (r != "(ok say)") {
    ++card.freeform_refused;
    return;
  }
  ++card.freeform_accepted;
  if (text.rfind("(player_types", 0) == 0) {
    judgeAnnouncement(s, text);
  }
}

void PracticeServer::handleTeamGraphic(CoachSession& s, const std::string& command) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.tile_messages;
  // Only while the play mode is before_kick_off (half time included), before the form.
  if (M_referee->mode() != Mode::BEFORE_KICK_OFF) {
    ++card.tiles_refused;
    reply(s, command, "(warning only_before_kick_off)");
    return;
  }
  unsigned int x = 0;
  unsigned int y = 0;
  bool acknowledged = false;
  for (const std::string& r : checkTile(command, &x, &y, &acknowledged)) {
    reply(s, command, r);
  }
  if (acknowledged) {
    if (s.tiles.insert({x, y}).second) {
      card.tiles_acknowledged.emplace_back(x, y);
    }
  } else {
    ++card.tiles_refused;
  }
}

void PracticeServer::handleCompression(CoachSession& s, const std::string& command) {
  int level = 0;
  if (!readCompressionLevel(command, &level) || level > 9) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  // The reply still goes out at the old level; both directions switch right after it. A
  // negative level turns compression off.
  reply(s, command, "(ok compression " + std::to_string(level) + ")");
  s.compression = std::max(level, -1);
  M_card.coaches[s.card].compression_levels.push_back(s.compression);
}

}  // namespace practice
