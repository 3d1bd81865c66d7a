// The coach's own change_player_type requests: which are in flight, which the server
// confirmed, and which it refused.
#ifndef LUMO_COACH_PLAYER_TYPE_REQUESTS_H
#define LUMO_COACH_PLAYER_TYPE_REQUESTS_H

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace lumo {

// What the server's answer to a change request depends on, as the coach sees it now.
struct PlayerTypeChangeState {
  // Play-mode announcements taken so far: any new one may have stopped or started play.
  std::int64_t play_mode_serial = 0;
  // Our substitutions after kick-off.
  int substitute_count = 0;
  // Our available type ids and our players' types (uniform number 1..11).
  std::vector<int> available_types;
  std::array<int, 11> our_types{};
};

// Bookkeeping of the coach's own player type changes over a network that may lose, repeat
// and reorder datagrams. The server answers each request with "(ok change_player_type U T)"
// or a refusal, and tells the change itself in a separate notice "(change_player_type U T)";
// either of the two confirms the change, the other one (and any repeat) is then no news.
// A refusal holds back the requests it answers until something it depends on changed (see
// refusalDepends), and a request in flight is not sent again for the same player until it was
// answered or FLIGHT_DECISIONS decisions have passed. Refusals carry no numbers: one is taken
// as the answer to every request in flight, which holds back at worst a request that the
// server accepted, until its confirmation arrives. Single-threaded.
class PlayerTypeRequests {
 public:
  // Decisions after which an unanswered request may be sent again (answer and notice lost).
  static constexpr std::int64_t FLIGHT_DECISIONS = 10;

  // What a refusal depends on; a refusal depending on nothing holds for good.
  enum Depends : unsigned {
    NOTHING = 0,
    PLAY_MODE = 1,
    SUBSTITUTIONS = 2,
    TYPES = 4,
  };
  // Which requests a refusal holds back: every one, those of the refused type, those for the
  // refused player.
  enum class Scope { ANY, TYPE, PLAYER };

  // Counts one decision (ages the requests in flight).
  void countDecision() { ++M_decision; }

  // Whether a request (unum, type) would be held back now; state is the coach's state now.
  bool held(int unum, int type, const PlayerTypeChangeState& state) const;
  // Records that (unum, type) went out. Sent again while unanswered, it stays one request, so
  // the answers to both copies confirm it once.
  void sent(int unum, int type);

  // The answer "(ok change_player_type U T)": true when it is news (the change should be
  // recorded), false when the notice already confirmed it or it is a repeat.
  bool confirmedByReply(int unum, int type);
  // The notice of a change of our own player: true when it is news, false when the reply
  // already confirmed it or it is a repeat.
  bool confirmedByNotice(int unum, int type);

  // Whether text ("(warning W)" or "(error E)") refuses a change request; if so, the requests
  // in flight are answered by it and held back as it depends. state is the coach's state now.
  bool refused(std::string_view text, const PlayerTypeChangeState& state);

  // The requests sent and not answered yet (unum, type), newest last.
  std::vector<std::pair<int, int>> inFlight() const;
  // The requests whose flight is over without any answer (no reply, no notice, no refusal),
  // each player's latest request only, oldest first: lost on the way, or their answers were.
  std::vector<std::pair<int, int>> unanswered() const;

  // The scope and dependencies of a refusal word; false for a word that does not refuse a
  // change request.
  static bool refusalDepends(std::string_view word, Scope* scope, unsigned* depends);

 private:
  struct Request {
    int unum;
    int type;
    std::int64_t sent_decision;
    bool seen_reply;
    bool seen_notice;
    bool refused;
  };
  struct Refusal {
    Scope scope;
    unsigned depends;
    int unum;  // the refused request's (-1 for Scope::ANY)
    int type;
    PlayerTypeChangeState state;  // as it was when refused
  };

  bool inFlight(const Request& r) const;
  static bool answered(const Request& r) { return r.seen_reply || r.seen_notice || r.refused; }
  static bool stillHolds(const Refusal& refusal, const PlayerTypeChangeState& state);
  void forgetRefusalsOf(int unum, int type);

  std::int64_t M_decision = 0;
  // Oldest first; a player's latest request is the one that counts for him.
  std::vector<Request> M_requests;
  std::vector<Refusal> M_refusals;
};

}  // namespace lumo

#endif
