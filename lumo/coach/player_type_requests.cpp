#include "lumo/coach/player_type_requests.h"

#include <algorithm>
#include <cstddef>

namespace lumo {

namespace {

// Requests remembered for telling a late or repeated confirmation from news; a coach makes a
// few dozen in a game.
constexpr std::size_t MAX_REQUESTS = 64;

// The word of "(warning W)" or "(error E)", or an empty view (also for a text cut short).
std::string_view refusalWord(std::string_view text) {
  for (const std::string_view head : {std::string_view("(warning "), std::string_view("(error ")}) {
    if (text.substr(0, head.size()) == head) {
      const std::string_view rest = text.substr(head.size());
      const std::size_t end = rest.find(')');
      return end == std::string_view::npos ? std::string_view() : rest.substr(0, end);
    }
  }
  return std::string_view();
}

}  // namespace

bool PlayerTypeRequests::refusalDepends(std::string_view word, Scope* scope, unsigned* depends) {
  struct Rule {
    std::string_view word;
    Scope scope;
    unsigned depends;
  };
  // The online coach's refusals of change_player_type in the simulator, with what each of
  // its conditions reads.
  static constexpr Rule RULES[] = {
      // The play mode is play_on.
      {"cannot_sub_while_playon", Scope::ANY, PLAY_MODE},
      // Normal and extra time are over: it stays so.
      {"cannot_sub_while_penalty_shootouts", Scope::ANY, NOTHING},
      // The team's substitutions reached subs_max.
      {"no_subs_left", Scope::ANY, SUBSTITUTIONS},
      // The type was used pt_max times, or as many are on the field.
      {"no_left_of_that_type", Scope::TYPE, TYPES},
      {"max_of_that_type_on_field", Scope::TYPE, TYPES},
      // No player of the team with that number is connected.
      {"no_such_player", Scope::PLAYER, PLAY_MODE},
      // Outside the server's type ids.
      {"out_of_range_player_type", Scope::TYPE, NOTHING},
  };
  for (const Rule& rule : RULES) {
    if (rule.word == word) {
      *scope = rule.scope;
      *depends = rule.depends;
      return true;
    }
  }
  return false;
}

bool PlayerTypeRequests::inFlight(const Request& r) const {
  return !answered(r) && M_decision - r.sent_decision < FLIGHT_DECISIONS;
}

bool PlayerTypeRequests::stillHolds(const Refusal& refusal, const PlayerTypeChangeState& state) {
  if ((refusal.depends & PLAY_MODE) && refusal.state.play_mode_serial != state.play_mode_serial) {
    return false;
  }
  if ((refusal.depends & SUBSTITUTIONS) &&
      refusal.state.substitute_count != state.substitute_count) {
    return false;
  }
  if ((refusal.depends & TYPES) && (refusal.state.available_types != state.available_types ||
                                    refusal.state.our_types != state.our_types)) {
    return false;
  }
  return true;
}

bool PlayerTypeRequests::held(int unum, int type, const PlayerTypeChangeState& state) const {
  for (const Refusal& r : M_refusals) {
    if (!stillHolds(r, state)) {
      continue;
    }
    if (r.scope == Scope::ANY || (r.scope == Scope::TYPE && r.type == type) ||
        (r.scope == Scope::PLAYER && r.unum == unum)) {
      return true;
    }
  }
  return std::any_of(M_requests.begin(), M_requests.end(),
                     [this, unum](const Request& r) { return r.unum == unum && inFlight(r); });
}

void PlayerTypeRequests::sent(int unum, int type) {
  const auto latest = std::find_if(M_requests.rbegin(), M_requests.rend(),
                                   [unum](const Request& r) { return r.unum == unum; });
  if (latest != M_requests.rend() && latest->type == type && !answered(*latest)) {
    // The same request again: the server answers each copy it gets, and the first answer
    // confirms the change, the second is a repeat.
    latest->sent_decision = M_decision;
    return;
  }
  if (M_requests.size() >= MAX_REQUESTS) {
    M_requests.erase(M_requests.begin());
  }
  M_requests.push_back(Request{unum, type, M_decision, false, false, false});
}

bool PlayerTypeRequests::confirmedByReply(int unum, int type) {
  bool known = false;
  for (auto it = M_requests.rbegin(); it != M_requests.rend(); ++it) {
    if (it->unum != unum || it->type != type) {
      continue;
    }
    known = true;
    if (!it->seen_reply) {
      it->seen_reply = true;
      forgetRefusalsOf(unum, type);
      return !it->seen_notice;
    }
  }
  if (known) {
    return false;  // a repeat
  }
  // A request this coach no longer remembers: the server made the change all the same.
  sent(unum, type);
  M_requests.back().seen_reply = true;
  return true;
}

bool PlayerTypeRequests::confirmedByNotice(int unum, int type) {
  bool known = false;
  for (auto it = M_requests.rbegin(); it != M_requests.rend(); ++it) {
    if (it->unum != unum || it->type != type) {
      continue;
    }
    known = true;
    if (!it->seen_notice) {
      it->seen_notice = true;
      forgetRefusalsOf(unum, type);
      return !it->seen_reply;
    }
  }
  if (known) {
    return false;  // a repeat
  }
  // A change this coach did not ask for (the trainer's).
  sent(unum, type);
  M_requests.back().seen_notice = true;
  return true;
}

bool PlayerTypeRequests::refused(std::string_view text, const PlayerTypeChangeState& state) {
  Scope scope = Scope::ANY;
  unsigned depends = NOTHING;
  if (!refusalDepends(refusalWord(text), &scope, &depends)) {
    return false;
  }
  // Refusals whose ground has changed since are over.
  M_refusals.erase(std::remove_if(M_refusals.begin(), M_refusals.end(),
                                  [&state](const Refusal& r) { return !stillHolds(r, state); }),
                   M_refusals.end());
  if (scope == Scope::ANY) {
    M_refusals.push_back(Refusal{scope, depends, -1, -1, state});
  }
  for (Request& r : M_requests) {
    if (!inFlight(r)) {
      continue;
    }
    r.refused = true;
    if (scope != Scope::ANY) {
      M_refusals.push_back(Refusal{scope, depends, r.unum, r.type, state});
    }
  }
  return true;
}

void PlayerTypeRequests::forgetRefusalsOf(int unum, int type) {
  // The request was accepted after all: a refusal taken for it answered another one.
  M_refusals.erase(std::remove_if(M_refusals.begin(), M_refusals.end(),
                                  [unum, type](const Refusal& r) {
                                    return r.scope != Scope::ANY && r.unum == unum &&
                                           r.type == type;
                                  }),
                   M_refusals.end());
}

std::vector<std::pair<int, int>> PlayerTypeRequests::unanswered() const {
  std::vector<std::pair<int, int>> result;
  for (std::size_t i = 0; i < M_requests.size(); ++i) {
    const Request& r = M_requests[i];
    const bool latest =
        std::none_of(M_requests.begin() + static_cast<std::ptrdiff_t>(i) + 1, M_requests.end(),
                     [&r](const Request& later) { return later.unum == r.unum; });
    if (latest && !answered(r) && !inFlight(r)) {
      result.emplace_back(r.unum, r.type);
    }
  }
  return result;
}

std::vector<std::pair<int, int>> PlayerTypeRequests::inFlight() const {
  std::vector<std::pair<int, int>> result;
  for (const Request& r : M_requests) {
    if (inFlight(r)) {
      result.emplace_back(r.unum, r.type);
    }
  }
  return result;
}

}  // namespace lumo
