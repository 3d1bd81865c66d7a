/*
 * Takes apart the hear messages that reach the coach and keeps the said texts. A player message
 * passes from parsePlayerMessage(), which reads the header, to parsePlayerGroup(), which checks
 * the sender and cuts out the text, and on to parseTeammateText(), which hands the text piece by
 * piece to the registered parsers. The team name and the parsers have to be set up beforehand, as
 * messages are dropped without a name and text stops at a header that has no parser. Trainer
 * messages take a separate path and are only stored.
 */
#include "lumo/audio/coach_audio_sensor.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "lumo/log/logger.h"

namespace lumo {

namespace {

// "[cycle, stopped]", the time prefix of the reports.
std::ostream& timePrefix(std::ostream& os, const GameTime& current) {
  return os << '[' << current.cycle() << ", " << current.stopped() << ']';
}

// The said text after the sender part: from start, skip to the next blank and over the blanks;
// a quoted text ends before the last double quote, a bare one before the last closing
// parenthesis. Returns false when that closing character is missing; text_begin is set anyway.
bool findSaidText(const char* start, const char** text_begin, const char** text_end) {
  // The caller stops right after the uniform number, normally at the parenthesis closing the
  // sender's group. From `) "abc")` this skips to the blank, then to the quote, and yields abc;
  // from `) abc)` it yields abc as well.
  const char* p = start;
  while (*p != '\0' && *p != ' ') {
    ++p;
  }
  while (*p == ' ') {
    ++p;
  }
  const char closing = (*p == '"') ? '"' : ')';
  if (*p == '"') {
    // Stepping over the opening quote keeps the search for the last quote from finding the opening
    // one when the closing one is missing.
    ++p;
  }
  *text_begin = p;
  *text_end = std::strrchr(p, closing);
  return *text_end != nullptr;
}

void reportUnsupported(const char* message, const GameTime& current) {
  timePrefix(std::cerr, current) << " ***ERROR*** CoachAudioSensor::parsePlayerMessage()"
                                 << " heard unsupported message. [" << message << "]" << std::endl;
}

}  // namespace

CoachAudioSensor::CoachAudioSensor()
    : M_teammate_message_time(-1, 0), M_trainer_message_time(-1, 0) {}

// The quotes are stored with the name because the team word read from a message still has its own;
// the comparison in parsePlayerGroup() is then a plain one.
void CoachAudioSensor::setTeamName(const std::string& name) { M_team_name = '"' + name + '"'; }

bool CoachAudioSensor::addParser(std::shared_ptr<SayMessageParser> parser) {
  if (!parser) {
    std::cerr << "coach_audio_sensor:" << 79 << ' ' << " ***ERROR*** CoachAudioSensor::addParser()"
              << " NULL parser object." << std::endl;
    return false;
  }
  // Read before the call below, where the pointer is moved away; within one argument list the
  // order of the two would not be fixed.
  const char header = parser->header();
  // emplace() does not replace an entry, so the first parser registered for a header stays.
  if (!M_parsers.emplace(header, std::move(parser)).second) {
    std::cerr << "coach_audio_sensor:" << 89 << ' ' << " ***ERROR*** CoachAudioSensor::addParser()"
              << " parser for [" << header << "] is already registered." << std::endl;
    return false;
  }
  return true;
}

bool CoachAudioSensor::removeParser(char header) {
  if (M_parsers.erase(header) == 0) {
    std::cerr << " ***WARNING*** CoachAudioSensor::removeParser()"
              << " header [" << header << "] is not registered." << std::endl;
    return false;
  }
  return true;
}

void CoachAudioSensor::parsePlayerMessage(const char* message, const GameTime& current) {
  if (M_team_name.empty()) {
    return;
  }
  // " ( hear %ld ( " as the C library reads it, then the sender's group.
  ScanCursor cursor(message, message + std::strlen(message));
  long cycle = 0;
  cursor.skipSpace();
  bool ok = cursor.literal("(");
  cursor.skipSpace();
  ok = ok && cursor.literal("hear") && cursor.readLong(&cycle);
  cursor.skipSpace();
  ok = ok && cursor.literal("(");
  cursor.skipSpace();
  // The steps above run on after a failure, but ok stays false once a literal or the number is
  // missing, so one test here covers them all.
  if (!ok) {
    reportUnsupported(message, current);
    return;
  }
  parsePlayerGroup(message, cursor, current);
}

void CoachAudioSensor::parsePlayerGroup(const char* message, ScanCursor group,
                                        const GameTime& current) {
  // Tested again because this method is also a public entry of its own.
  if (M_team_name.empty()) {
    return;
  }

  // "%7s %31s %d " as the C library reads it: kind, team and uniform number.
  std::string_view kind;
  std::string_view team;
  int unum = 0;
  // The order matters: kind is looked at only after all three reads have succeeded.
  if (!group.readWord(7, &kind) || !group.readWord(31, &team) || !group.readInt(&unum) ||
      kind[0] != 'p') {
    reportUnsupported(message, current);
    return;
  }
  group.skipSpace();
  const char* const said = group.pos();

  if (unum < 1 || unum > 11) {
    timePrefix(std::cerr, current) << " ***ERROR*** CoachAudioSensor::parsePlayerMessage."
                                   << " Illegal player number = " << unum << std::endl;
    return;
  }

  const char* text_begin = nullptr;
  const char* text_end = nullptr;
  if (!findSaidText(said, &text_begin, &text_end)) {
    timePrefix(std::cerr, current)
        << " ***ERROR*** CoachAudioSensor::parsePlayerMessage."
        << " Illegal quated message. [" << text_begin << "]" << std::endl;
    return;
  }

  // Empty texts and other teams' messages are dropped without a report. The number and quote
  // checks come earlier, so they report faults for either team.
  if (text_end == text_begin || M_team_name != team) {
    return;
  }

  // The first accepted message of a new time discards the older ones; later ones of the same time
  // are appended.
  if (current != M_teammate_message_time) {
    M_teammate_messages.clear();
    M_teammate_message_time = current;
    dlog.addText(Logger::SENSOR, "CoachAudioSensor: new cycle teammate audio [%ld,%ld]",
                 static_cast<long>(current.cycle()), static_cast<long>(current.stopped()));
  }

  M_teammate_messages.push_back(HearMessage());
  HearMessage& heard = M_teammate_messages.back();
  heard.M_sender = unum;
  heard.M_dir = 0.0;
  heard.M_text.assign(text_begin, text_end);
  // The message is already in the list, so its text stays available even when no parser accepts
  // it. The time has to be set by now, since the parsers are given M_teammate_message_time.
  parseTeammateText(heard);
}

void CoachAudioSensor::parseTeammateText(const HearMessage& message) {
  const std::string& text = message.M_text;
  std::size_t pos = 0;
  while (pos < text.length()) {
    // The item runs to the end of the whole text, not just to its own end; the parser reports how
    // much of it was used. If 6 of 10 characters are consumed, the next item starts at index 6.
    const char* item = text.c_str() + pos;
    const auto it = M_parsers.find(*item);
    if (it == M_parsers.end()) {
      dlog.addText(Logger::SENSOR, "CoachAudioSensor: unsupported message [%s] in [%s]", item,
                   text.c_str());
      return;
    }
    const int consumed = it->second->parse(message.M_sender, 0.0, item, M_teammate_message_time);
    // Both 0 and a negative result end the text: the start of the next item is unknown, and a 0
    // would repeat the loop for ever. Items decoded earlier remain stored.
    if (consumed <= 0) {
      return;
    }
    pos += static_cast<std::size_t>(consumed);
  }
}

void CoachAudioSensor::parseTrainerMessage(const char* message, const GameTime& current) {
  long cycle = 0;
  char sender[32] = {};
  int n_read = 0;
  // %n is not counted in the result, so 2 means that cycle and sender were read. The width of 31
  // leaves room for the terminator in the array.
  if (std::sscanf(message, " ( hear %ld %31s %n ", &cycle, sender, &n_read) != 2) {
    timePrefix(std::cerr, current)
        << " ***ERRORR*** failed to parse trainer message. [" << message << "]" << std::endl;
    return;
  }

  const char* p = message + n_read;
  while (*p == ' ') {
    ++p;
  }
  M_trainer_message_time = current;
  const char closing = (*p == '"') ? '"' : ')';
  if (*p == '"') {
    ++p;
  }
  const char* end = std::strrchr(p, closing);
  // Without a closing character the rest of the message is kept as it is. Either way it replaces
  // the previous trainer message.
  if (end == nullptr) {
    M_trainer_message = p;
  } else {
    M_trainer_message.assign(p, end);
  }
}

}  // namespace lumo
