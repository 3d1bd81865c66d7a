// The coach's hearing of its own players' say messages (and of the trainer).
//
// Keeps the messages of the own team's players heard at one time, in arrival order, and runs the
// registered say-message parsers over each text; the parsers store what they decode in the shared
// AudioMemory. Messages of the other team are ignored. The sensor owns its map of shared parsers;
// it is part of the coach agent. Single-threaded.
#ifndef LUMO_AUDIO_COACH_AUDIO_SENSOR_H
#define LUMO_AUDIO_COACH_AUDIO_SENSOR_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lumo/audio/say_message_parser.h"
#include "lumo/game/game_time.h"
#include "lumo/param/scan_cursor.h"

namespace lumo {

// One heard say message. Copyable.
struct HearMessage {
  int M_sender = -1;   // the speaker's uniform number
  double M_dir = 0.0;  // the speaker's direction; always 0 for the coach
  std::string M_text;  // the said text without its quotes
};

class CoachAudioSensor {
 public:
  CoachAudioSensor();

  CoachAudioSensor(const CoachAudioSensor&) = delete;
  CoachAudioSensor& operator=(const CoachAudioSensor&) = delete;

  // The own team's name; player messages are ignored until it is set.
  void setTeamName(const std::string& name);

  // Registers parser under its header character. False (reported) for a null parser or a header
  // already taken; the registered parser then stays.
  bool addParser(std::shared_ptr<SayMessageParser> parser);
  // False (reported) when no parser is registered for header.
  bool removeParser(char header);

  // Handles one hear message from a player, "(hear <cycle> (p \"<team>\" <unum>) <text>)".
  void parsePlayerMessage(const char* message, const GameTime& current);
  // The same when the header has been read up to the sender's group: group stands just after
  // its opening parenthesis (at "p \"<team>\" <unum>) <text>)"); message is the whole text.
  void parsePlayerGroup(const char* message, ScanCursor group, const GameTime& current);
  // Stores the text of one hear message from the trainer.
  void parseTrainerMessage(const char* message, const GameTime& current);

  const GameTime& teammateMessageTime() const { return M_teammate_message_time; }
  const std::vector<HearMessage>& teammateMessages() const { return M_teammate_messages; }
  const GameTime& trainerMessageTime() const { return M_trainer_message_time; }
  const std::string& trainerMessage() const { return M_trainer_message; }

 private:
  // Runs the parsers over the items of one teammate's text.
  void parseTeammateText(const HearMessage& message);

  std::string M_team_name;  // the team name in double quotes, as the server writes it
  std::map<char, std::shared_ptr<SayMessageParser>> M_parsers;

  GameTime M_teammate_message_time;
  std::vector<HearMessage> M_teammate_messages;

  GameTime M_trainer_message_time;
  std::string M_trainer_message;
};

}  // namespace lumo

#endif
