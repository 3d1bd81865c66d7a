/*
 * Turns the decoded text of a registered coach's command into replies, session state and scorecard
 * counts. dispatch takes the first word, hands a say over unparsed because older protocols put
 * free text in it, and parses everything else before it picks a branch. Answers go out through
 * reply, which also files errors and warnings as refusals, so a handler that called send directly
 * would leave gaps in the scorecard. The handlers read cycle and kick-off state from the referee
 * and find their scorecard entry through the session's card index.
 */
#include <algorithm>
#include <iostream>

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

// Expects text already inflated and cut at its first zero byte. The command is counted before any
// check, so malformed ones count too.
void PracticeServer::dispatch(CoachSession& s, const std::string& text) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.commands;
  const std::string head = detail::commandHead(text);
  if (head == "say") {
    handleSay(s, text);
    return;
  }
  SExpr e;
  // commandHead returns an empty string for "foo", "()" and "((look))", so these are refused
  // without parsing. Past this test items[0] exists, and the branches need only check the
  // arguments.
  if (head.empty() || !parseSExpr(text, &e) || !e.isList() || e.items.empty() ||
      !e.items[0].isAtom()) {
    reply(s, text, "(error illegal_command_form)");
    return;
  }
  const long cycle = M_referee->cycle();
  if (head == "done") {
    // A done without an outstanding think gets no reply and no count, so a repeated done cannot
    // add a second time measurement.
    if (s.think_pending) {
      s.think_pending = false;
      card.think_to_done_us.push_back(detail::elapsedUs(s.think_sent, Clock::now()));
      ++card.dones;
    }
  } else if (head == "bye") {
    // A bye gets no reply. Clearing active makes send drop later messages to this coach, and
    // M_team_left_coach makes handleInit refuse a new coach for the side.
    ++card.byes;
    s.active = false;
    s.think_pending = false;
    card.bye = true;
    card.bye_cycle = cycle;
    M_team_left_coach[s.side] = true;
    std::cerr << "practice_server: coach of " << s.team << " said goodbye at cycle " << cycle
              << "\n";
  } else if (head == "eye") {
    if (e.items.size() == 2 && (e.items[1].text == "on" || e.items[1].text == "off") &&
        e.items[1].isAtom()) {
      s.eye = e.items[1].text == "on";
      reply(s, text, "(ok eye " + e.items[1].text + ")");
    } else {
      reply(s, text, "(error illegal_command_form)");
    }
  } else if (head == "look") {
    reply(s, text, okLook(*M_world, M_names, cycle));
  } else if (head == "check_ball") {
    reply(s, text,
          "(ok check_ball " + std::to_string(cycle) + " " +
              ballPlace(*M_world, M_params.value("goal_width")) + ")");
  } else if (head == "team_names") {
    reply(s, text,
          "(ok team_names (team l " + M_names.left + ") (team r " + M_names.right + "))\n");
  } else if (head == "change_player_type") {
    handleChangePlayerType(s, text, e);
  } else if (head == "team_graphic") {
    handleTeamGraphic(s, text, e);
  } else if (head == "compression") {
    handleCompression(s, text, e);
  } else if (head == "init") {
    reply(s, text, "(error already_have_coach)");
  } else {
    reply(s, text, "(error unknown_command)");
  }
}

void PracticeServer::handleChangePlayerType(CoachSession& s, const std::string& command,
                                            const SExpr& e) {
  long unum = 0;
  long type = 0;
  // Tested before the number check, because "goalie" is no integer and would otherwise be answered
  // as an illegal form.
  if (e.items.size() == 3 && e.items[2].isAtom() && e.items[2].text == "goalie") {
    reply(s, command, "(error goalie_already_exists)");
    return;
  }
  if (e.items.size() != 3 || !e.items[1].toInt(&unum) || !e.items[2].toInt(&type)) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  // Clamping comes before the narrowing to int, which could wrap a huge number into a valid one:
  // with a 64-bit long, 4294967297 would become 1, but here it becomes 1000.
  const int u = static_cast<int>(std::clamp(unum, -1000L, 1000L));
  const int t = static_cast<int>(std::clamp(type, -1000L, 1000L));
  const std::string refusal = changeType(s.side, u, t, "coach", &s);
  // An empty string means the change was made, and changeType has then sent the notices itself.
  if (!refusal.empty()) {
    reply(s, command, refusal);
  }
}

// Each say raises freeform_sent and then exactly one of freeform_accepted and freeform_refused, so
// the last two add up to the first.
void PracticeServer::handleSay(CoachSession& s, const std::string& command) {
  CoachCard& card = M_card.coaches[s.card];
  ++card.freeform_sent;
  std::string text;
  bool ok = false;
  if (s.version >= 7.0) {
    SExpr e;
    ok = parseSExpr(command, &e) && e.isCall("say") && e.items.size() == 2 &&
         e.items[1].isCall("freeform") && e.items[1].items.size() == 2 &&
         e.items[1].items[1].isString();
    if (ok) {
      text = e.items[1].items[1].text;
    }
  } else if (command.size() > 6 && command.compare(0, 5, "(say ") == 0 && command.back() == ')') {
    // Drops the five characters of "(say " and the closing parenthesis: "(say hello)" has 11
    // characters, so substr(5, 5) gives "hello".
    text = command.substr(5, command.size() - 6);
    ok = !text.empty();
  }
  if (!ok) {
    ++card.freeform_refused;
    reply(s, command, "(error could_not_parse_say)");
    return;
  }
  const long cycle = M_referee->cycle();
  // Length of normal time in cycles: two halves of 3000 give 6000, and from cycle 6000 on the gate
  // is told that normal time is over.
  const long normal =
      static_cast<long>(M_referee->config().half_cycles) * M_referee->config().halves;
  const std::string r = s.freeform->say(text, M_referee->isPlayOn(), cycle,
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

void PracticeServer::handleTeamGraphic(CoachSession& s, const std::string& command,
                                       const SExpr& e) {
  CoachCard& card = M_card.coaches[s.card];
  long x = 0;
  long y = 0;
  if (e.items.size() != 2 || !e.items[1].isList() || e.items[1].items.size() < 3 ||
      !e.items[1].items[0].toInt(&x) || !e.items[1].items[1].toInt(&y)) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  ++card.tile_messages;
  // The form is checked first, so a malformed tile gets an error even after kick-off and does not
  // count as a tile message.
  if (M_referee->kickedOff()) {
    ++card.tiles_refused;
    reply(s, command, "(warning only_before_kick_off)");
    return;
  }
  std::vector<std::string> strings;
  bool all_strings = true;
  for (std::size_t i = 2; i < e.items[1].items.size(); ++i) {
    all_strings = all_strings && e.items[1].items[i].isString();
    strings.push_back(e.items[1].items[i].text);
  }
  bool acknowledged = false;
  const std::vector<std::string> replies =
      all_strings ? checkTile(x, y, strings, &acknowledged)
                  : std::vector<std::string>{"(error invalid_xpm_data)"};
  for (const std::string& r : replies) {
    reply(s, command, r);
  }
  if (acknowledged) {
    // insert reports false for a position already acknowledged, so a tile sent twice is listed
    // once.
    if (s.tiles.insert({x, y}).second) {
      card.tiles_acknowledged.emplace_back(x, y);
    }
  } else {
    ++card.tiles_refused;
  }
}

void PracticeServer::handleCompression(CoachSession& s, const std::string& command,
                                       const SExpr& e) {
  long level = 0;
  if (e.items.size() != 2 || !e.items[1].toInt(&level) || level < -1 || level > 9) {
    reply(s, command, "(error illegal_command_form)");
    return;
  }
  // The reply still goes out at the old level; both directions switch right after it.
  reply(s, command, "(ok compression " + std::to_string(level) + ")");
  // Level 0 still counts as on: send deflates and decodeCommand inflates from 0 upwards, and only
  // -1 goes back to plain text.
  s.compression = static_cast<int>(level);
  M_card.coaches[s.card].compression_levels.push_back(s.compression);
}

}  // namespace practice
