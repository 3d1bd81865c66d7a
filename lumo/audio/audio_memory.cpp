/*
 * Files what the team's speakers were heard to say into one list per kind of record, and can print
 * the latest of it. Each public setter logs its values, builds a record and hands it to store(),
 * which empties the list if its time has changed, appends the record and updates both the list's
 * time and the overall time. Player records pass through addPlayer() first, which also feeds a
 * bounded history. printDebug() compares each list's time with the overall time, so a list left
 * from another time stays in memory but is not printed.
 */
#include "lumo/audio/audio_memory.h"

#include <algorithm>
#include <ostream>

#include "lumo/log/logger.h"

namespace lumo {

namespace {

// Start value of all the times. Its cycle of -1 differs from every time with a cycle of 0 or more,
// so the first record of a kind finds its list out of date, and clearing the still empty list
// changes nothing.
const GameTime NOT_HEARD(-1, 0);

}  // namespace

// All times start equal, so printDebug() on a fresh object passes every time test and still writes
// nothing, because the lists are empty.
AudioMemory::AudioMemory()
    : M_time(NOT_HEARD),
      M_ball_time(NOT_HEARD),
      M_pass_time(NOT_HEARD),
      M_our_intercept_time(NOT_HEARD),
      M_opp_intercept_time(NOT_HEARD),
      M_goalie_time(NOT_HEARD),
      M_player_time(NOT_HEARD),
      M_offside_line_time(NOT_HEARD),
      M_defense_line_time(NOT_HEARD),
      M_wait_request_time(NOT_HEARD),
      M_pass_request_time(NOT_HEARD),
      M_run_request_time(NOT_HEARD),
      M_stamina_time(NOT_HEARD),
      M_recovery_time(NOT_HEARD),
      M_dribble_time(NOT_HEARD),
      M_free_message_time(NOT_HEARD) {}

AudioMemory::~AudioMemory() = default;

// Record is deduced from the list and from the record alike, so both must agree, and the record
// has to be a temporary or come through std::move; a named object passed directly would not match.
template <typename Record>
void AudioMemory::store(std::vector<Record>& list, GameTime& list_time, Record&& record,
                        const GameTime& current) {
  // Any different time empties the list, an earlier one included, since the times are not compared
  // for order. Two records at cycle 100 give a list of two; a third at cycle 101 leaves a list of
  // one.
  if (list_time != current) {
    list.clear();
  }
  list.push_back(std::move(record));
  // Must follow the test above, which needs the old time. list_time is a reference to the member
  // that belongs to the list, so a caller has to pass a matching pair.
  list_time = current;
  // Shared by all kinds: storing a ball at a new time makes every other list count as old in
  // printDebug() until that kind is heard at the same time.
  M_time = current;
}

void AudioMemory::addPlayer(Player&& record, const GameTime& current) {
  // The history takes its copy before the record is moved into the list below. It keeps the time
  // with each record because, unlike the list, it spans several times.
  M_player_history.emplace_back(current, record);
  // Drops from the front, the oldest end. With 30 entries present, the new one makes 31 and a
  // single entry goes.
  while (M_player_history.size() > MAX_PLAYER_HISTORY) {
    M_player_history.pop_front();
  }
  store(M_player, M_player_time, std::move(record), current);
}

void AudioMemory::setBall(int sender, const Vector2D& pos, const Vector2D& vel,
                          const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard ball: sender=%d pos=(%.3f, %.3f) vel=(%.2f, %.2f)", sender,
               pos.x, pos.y, vel.x, vel.y);
  // Several reports for one time are all kept in call order, even two from the same sender;
  // nothing is merged here.
  store(M_ball, M_ball_time, Ball{sender, pos, vel}, current);
}

void AudioMemory::setPass(int sender, int receiver, const Vector2D& pos, const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard pass: sender=%d receiver=%d, pos=(%.2f, %.2f)", sender,
               receiver, pos.x, pos.y);
  store(M_pass, M_pass_time, Pass{sender, receiver, pos}, current);
}

void AudioMemory::setIntercept(int sender, int unum, int cycle, const GameTime& current) {
  // One cycle is taken off and the result is held at 0: a heard 5 is stored as 4, and both 1 and 0
  // are stored as 0. The log lines below show the heard value, not the stored one.
  const int stored_cycle = std::max(0, cycle - 1);
  // One number range covers both teams: 9 is teammate 9, while 14 is opponent 3. Each side has its
  // own list and time, so a teammate record does not clear the opponent ones.
  if (unum > 11) {
    dlog.addText(Logger::WORLD,
                 "audio_memory: set heard opponent intercept: sender=%d unum=%d cycle=%d", sender,
                 unum, cycle);
    store(M_opp_intercept, M_opp_intercept_time, OppIntercept{sender, unum - 11, stored_cycle},
          current);
  } else {
    dlog.addText(Logger::WORLD,
                 "audio_memory: set heard teammate intercept: sender=%d unum=%d cycle=%d", sender,
                 unum, cycle);
    store(M_our_intercept, M_our_intercept_time, OurIntercept{sender, unum, stored_cycle}, current);
  }
}

void AudioMemory::setOpponentGoalie(int sender, const Vector2D& pos, const AngleDeg& body,
                                    const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard goalie: sender=%d pos=(%.2f, %.2f) body=%.1f", sender,
               pos.x, pos.y, body.degrees());
  store(M_goalie, M_goalie_time, Goalie{sender, pos, body}, current);
}

void AudioMemory::setPlayer(int sender, int unum, const Vector2D& pos, const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) no body", sender,
               unum, pos.x, pos.y);
  // The two fill values mark body and stamina as not heard; readers of the list or the history
  // have to test for them before using the fields.
  addPlayer(Player{sender, unum, pos, -360.0, -1.0}, current);
}

void AudioMemory::setPlayer(int sender, int unum, const Vector2D& pos, double body, double stamina,
                            const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard player. sender=%d unum=%d pos=(%.2f, %.2f) body=%.1f",
               sender, unum, pos.x, pos.y, body);
  addPlayer(Player{sender, unum, pos, body, stamina}, current);
}

void AudioMemory::setOffsideLine(int sender, double x, const GameTime& current) {
  dlog.addText(Logger::WORLD, "audio_memory: set heard offside line. sender=%d x=%.1f", sender, x);
  store(M_offside_line, M_offside_line_time, OffsideLine{sender, x}, current);
}

void AudioMemory::setDefenseLine(int sender, double x, const GameTime& current) {
  dlog.addText(Logger::WORLD, "audio_memory: set heard defense line. sender=%d x=%.1f", sender, x);
  store(M_defense_line, M_defense_line_time, DefenseLine{sender, x}, current);
}

void AudioMemory::setWaitRequest(int sender, const GameTime& current) {
  dlog.addText(Logger::WORLD, "audio_memory: set heard wait request. sender=%d", sender);
  // The sender is the whole content, so a record's presence in the list is the request itself.
  store(M_wait_request, M_wait_request_time, WaitRequest{sender}, current);
}

void AudioMemory::setPassRequest(int sender, const Vector2D& pos, const GameTime& current) {
  dlog.addText(Logger::WORLD, "audio_memory: set heard pass request. sender=%d pos=(%.1f %.1f)",
               sender, pos.x, pos.y);
  store(M_pass_request, M_pass_request_time, PassRequest{sender, pos}, current);
}

void AudioMemory::setRunRequest(int sender, int runner, const Vector2D& pos,
                                const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard run request. sender=%d runner=%d pos=(%.1f %.1f)", sender,
               runner, pos.x, pos.y);
  store(M_run_request, M_run_request_time, RunRequest{sender, runner, pos}, current);
}

void AudioMemory::setStamina(int sender, double rate, const GameTime& current) {
  dlog.addText(Logger::WORLD, "audio_memory: set heard stamina. sender=%d rate=%.3f", sender, rate);
  store(M_stamina, M_stamina_time, Stamina{sender, rate}, current);
}

void AudioMemory::setRecovery(int sender, double rate, const GameTime& current) {
  dlog.addText(Logger::WORLD, "audio_memory: set heard recovery. sender=%d rate=%.3f", sender,
               rate);
  store(M_recovery, M_recovery_time, Recovery{sender, rate}, current);
}

void AudioMemory::setDribbleTarget(int sender, const Vector2D& target, int count,
                                   const GameTime& current) {
  dlog.addText(Logger::WORLD,
               "audio_memory: set heard dribble target. sender=%d target=(%.1f %.1f) count=%d",
               sender, target.x, target.y, count);
  store(M_dribble, M_dribble_time, Dribble{sender, target, count}, current);
}

void AudioMemory::setFreeMessage(int sender, const std::string& message, const GameTime& current) {
  dlog.addText(Logger::SENSOR, "FreeMessageParser::parse() success! length=%d",
               static_cast<int>(message.length()));
  dlog.addText(Logger::WORLD, "audio_memory: set heard free message. sender=%d message=[%s]",
               sender, message.c_str());
  store(M_free_message, M_free_message_time, FreeMessage{sender, message}, current);
}

// The kinds come out in a fixed order, not in the order heard. Within a kind the entries follow
// the order of the setter calls.
std::ostream& AudioMemory::printDebug(std::ostream& os) const {
  // One entry per record: an opening parenthesis, the sender, a blank, the quoted tag and a
  // closing parenthesis.
  const auto entry = [&os](int sender) -> std::ostream& { return os << '(' << sender << " \""; };

  // This test, repeated for each kind, is what keeps old records out: a list is cleared only when
  // its own kind is heard again, so it may still hold records of an earlier time.
  if (M_ball_time == M_time) {
    for (const Ball& r : M_ball) entry(r.sender) << "Ball\")";
  }
  if (M_pass_time == M_time) {
    for (const Pass& r : M_pass) entry(r.sender) << "Pass\")";
  }
  if (M_our_intercept_time == M_time) {
    for (const OurIntercept& r : M_our_intercept) {
      entry(r.sender) << "OurIntercept:" << r.unum << "\")";
    }
  }
  if (M_opp_intercept_time == M_time) {
    for (const OppIntercept& r : M_opp_intercept) {
      entry(r.sender) << "OppIntercept:" << r.unum << "\")";
    }
  }
  if (M_goalie_time == M_time) {
    for (const Goalie& r : M_goalie) entry(r.sender) << "Goalie\")";
  }
  if (M_player_time == M_time) {
    for (const Player& r : M_player) {
      // Player records keep the joint numbering, unlike the intercept records, so the side is
      // worked out here: 7 prints as T_7 and 15 as O_4.
      if (r.unum < 12) {
        entry(r.sender) << "T_" << r.unum << "\")";
      } else {
        entry(r.sender) << "O_" << r.unum - 11 << "\")";
      }
    }
  }
  if (M_offside_line_time == M_time) {
    for (const OffsideLine& r : M_offside_line) entry(r.sender) << "OffsideLine\")";
  }
  if (M_defense_line_time == M_time) {
    for (const DefenseLine& r : M_defense_line) entry(r.sender) << "DefenseLine\")";
  }
  if (M_wait_request_time == M_time) {
    for (const WaitRequest& r : M_wait_request) entry(r.sender) << "Wait\")";
  }
  if (M_pass_request_time == M_time) {
    for (const PassRequest& r : M_pass_request) entry(r.sender) << "PassRequest\")";
  }
  if (M_run_request_time == M_time) {
    for (const RunRequest& r : M_run_request) entry(r.sender) << "RunRequest\")";
  }
  if (M_stamina_time == M_time) {
    for (const Stamina& r : M_stamina) entry(r.sender) << "Stamina\")";
  }
  if (M_recovery_time == M_time) {
    for (const Recovery& r : M_recovery) entry(r.sender) << "Recovery\")";
  }
  if (M_dribble_time == M_time) {
    for (const Dribble& r : M_dribble) entry(r.sender) << "Dribble\")";
  }
  if (M_free_message_time == M_time) {
    for (const FreeMessage& r : M_free_message) entry(r.sender) << "FreeMessage\")";
  }
  return os;
}

}  // namespace lumo
