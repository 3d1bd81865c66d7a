/*
 * Feeds raw hear texts to a CoachAudioSensor and follows them to the records they leave behind.
 * The sensor takes the message apart, drops other teams, keeps the text and hands its items one
 * after another to the parser registered for each header character. All parsers write into one
 * shared AudioMemory, which the tests read back together with the sensor's own message list.
 * Errors are checked through captured stderr, and quieter outcomes through the debug log. Player
 * messages count only after setTeamName, so nearly every test calls that first.
 */
#include "lumo/audio/coach_audio_sensor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lumo/audio/audio_memory.h"
#include "lumo/audio/say_message_parser.h"
#include "lumo/log/logger.h"
#include "tests/support/output_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_data.h"

namespace {

using lumo::AudioMemory;
using lumo::CoachAudioSensor;
using lumo::GameTime;
using lumo::Logger;

using lumo_test::stderrOf;

// Switches the debug log on into a scratch file while it lives; text() flushes and returns what
// was written so far.
class DebugLogCapture {
 public:
  // Opens the global log, so two captures must not live at the same time. The flags are set only
  // after the file is open.
  explicit DebugLogCapture(const std::string& name)
      : M_path(M_dir.file(name + ".log")), M_clock(0, 0) {
    EXPECT_TRUE(lumo::dlog.open(M_path));
    // The logger is given the address of M_clock, so the clock has to live as long as the flags
    // are on.
    lumo::dlog.setLogFlag(&M_clock, Logger::SENSOR | Logger::WORLD, true);
  }
  // Runs before the members are destroyed, so the log is switched off and closed while M_clock and
  // the scratch directory still exist.
  ~DebugLogCapture() {
    lumo::dlog.setLogFlag(&M_clock, Logger::SENSOR | Logger::WORLD, false);
    lumo::dlog.close();
  }
  std::string text() {
    lumo::dlog.flush();
    return lumo_test::readWholeFile(M_path);
  }

 private:
  // Must stay declared before M_path, because members are initialised in this order and M_path is
  // built from M_dir.
  const lumo_test::ScratchDir M_dir;
  std::string M_path;
  GameTime M_clock;
};

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) {
    ++n;
  }
  return n;
}

// Gives each test its own sensor with all twenty parsers registered over one new memory, so no
// record carries over from one test to the next.
class CoachAudioSensorTest : public testing::Test {
 protected:
  CoachAudioSensorTest() : M_memory(std::make_shared<AudioMemory>()) {
    using namespace lumo;
    const std::shared_ptr<SayMessageParser> parsers[] = {
        std::make_shared<BallMessageParser>(M_memory),
        std::make_shared<PassMessageParser>(M_memory),
        std::make_shared<InterceptMessageParser>(M_memory),
        std::make_shared<GoalieMessageParser>(M_memory),
        std::make_shared<GoalieAndPlayerMessageParser>(M_memory),
        std::make_shared<OffsideLineMessageParser>(M_memory),
        std::make_shared<DefenseLineMessageParser>(M_memory),
        std::make_shared<WaitRequestMessageParser>(M_memory),
        std::make_shared<PassRequestMessageParser>(M_memory),
        std::make_shared<DribbleMessageParser>(M_memory),
        std::make_shared<BallGoalieMessageParser>(M_memory),
        std::make_shared<OnePlayerMessageParser>(M_memory),
        std::make_shared<TwoPlayerMessageParser>(M_memory),
        std::make_shared<ThreePlayerMessageParser>(M_memory),
        std::make_shared<SelfMessageParser>(M_memory),
        std::make_shared<TeammateMessageParser>(M_memory),
        std::make_shared<OpponentMessageParser>(M_memory),
        std::make_shared<BallPlayerMessageParser>(M_memory),
        std::make_shared<StaminaMessageParser>(M_memory),
        std::make_shared<RecoveryMessageParser>(M_memory)};
    // Registration fails for a header that is already taken, so these checks also show that the
    // twenty headers differ.
    for (const auto& parser : parsers) {
      EXPECT_TRUE(M_sensor.addParser(parser));
    }
  }

  std::shared_ptr<AudioMemory> M_memory;
  CoachAudioSensor M_sensor;
};

TEST_F(CoachAudioSensorTest, IgnoresEverythingUntilTheTeamNameIsKnown) {
  const std::string err = stderrOf([&] {
    M_sensor.parsePlayerMessage("(hear 3 (p \"DRAVIN_base\" 2) \"w\")", GameTime(3, 0));
    // Even a text that is no hear message gives no error here, so the team name is checked before
    // the text is looked at.
    M_sensor.parsePlayerMessage("garbage", GameTime(3, 0));
  });
  EXPECT_EQ(err, "");
  EXPECT_TRUE(M_sensor.teammateMessages().empty());
  EXPECT_EQ(M_sensor.teammateMessageTime(), GameTime(-1, 0));
  EXPECT_EQ(M_memory->time(), GameTime(-1, 0));
}

TEST_F(CoachAudioSensorTest, KeepsTheOwnTeamsMessagesOfOneTime) {
  M_sensor.setTeamName("DRAVIN_base");
  DebugLogCapture log("coach_audio_sensor_time");

  M_sensor.parsePlayerMessage("(hear 23 (p \"DRAVIN_base\" 2) \"w\")", GameTime(23, 0));
  M_sensor.parsePlayerMessage("(hear 23 (p \"DRAVIN_base\" 7) \"r0\")", GameTime(23, 0));
  // The other team's message neither adds nor starts a new time.
  M_sensor.parsePlayerMessage("(hear 24 (p \"RIVAL\" 5) \"rv5\")", GameTime(24, 0));
  // Still two messages at time 23, although a message of the other team came in at time 24. The
  // sender's team has to be checked before the time is updated, or that message would have emptied
  // the list.
  ASSERT_EQ(M_sensor.teammateMessages().size(), 2u);
  EXPECT_EQ(M_sensor.teammateMessageTime(), GameTime(23, 0));
  EXPECT_EQ(M_sensor.teammateMessages()[0].M_sender, 2);
  EXPECT_EQ(M_sensor.teammateMessages()[0].M_text, "w");
  EXPECT_EQ(M_sensor.teammateMessages()[1].M_sender, 7);
  EXPECT_EQ(M_sensor.teammateMessages()[1].M_text, "r0");
  EXPECT_EQ(M_sensor.teammateMessages()[1].M_dir, 0.0);
  ASSERT_EQ(M_memory->recovery().size(), 1u);
  EXPECT_EQ(M_memory->recovery()[0].sender, 7);
  EXPECT_EQ(M_memory->waitRequest().size(), 1u);

  // The next cycle replaces both; so does a new stopped step of the same cycle.
  M_sensor.parsePlayerMessage("(hear 24 (p \"DRAVIN_base\" 3) \"s_\")", GameTime(24, 0));
  ASSERT_EQ(M_sensor.teammateMessages().size(), 1u);
  EXPECT_EQ(M_sensor.teammateMessageTime(), GameTime(24, 0));
  // The character _ stands for the highest rate, 1.0, and 0 for the lowest.
  EXPECT_EQ(M_memory->stamina()[0].rate, 1.0);
  EXPECT_EQ(M_memory->staminaTime(), GameTime(24, 0));
  M_sensor.parsePlayerMessage("(hear 24 (p \"DRAVIN_base\" 3) \"s0\")", GameTime(24, 1));
  ASSERT_EQ(M_sensor.teammateMessages().size(), 1u);
  EXPECT_EQ(M_sensor.teammateMessageTime(), GameTime(24, 1));

  const std::string text = log.text();
  EXPECT_EQ(countOf(text, "CoachAudioSensor: new cycle teammate audio [23,0]"), 1u) << text;
  EXPECT_EQ(countOf(text, "CoachAudioSensor: new cycle teammate audio [24,0]"), 1u) << text;
  EXPECT_EQ(countOf(text, "CoachAudioSensor: new cycle teammate audio [24,1]"), 1u) << text;
  // Five messages give three new-cycle lines: the second one at time 23 joins the first, and the
  // other team's starts nothing.
  EXPECT_EQ(countOf(text, "new cycle teammate audio"), 3u) << text;
  EXPECT_NE(text.find("audio_memory: set heard recovery. sender=7 rate=0.000"), std::string::npos)
      << text;
}

TEST_F(CoachAudioSensorTest, ItemsBackToBackAndAnUnsupportedRest) {
  M_sensor.setTeamName("DRAVIN_base");
  DebugLogCapture log("coach_audio_sensor_items");
  const std::string err = stderrOf([&] {
    // The text splits into w, s_, r0 and o_, each parser telling by its return value how far to
    // move on. No parser has the header x, so the rest, x.y, is given up as a whole.
    M_sensor.parsePlayerMessage("(hear 8 (p \"DRAVIN_base\" 4) \"ws_r0o_x.y\")", GameTime(8, 0));
  });
  // An unsupported rest is not an error: it shows up in the debug log only.
  EXPECT_EQ(err, "");
  EXPECT_EQ(M_memory->waitRequest().size(), 1u);
  EXPECT_EQ(M_memory->stamina().size(), 1u);
  EXPECT_EQ(M_memory->recovery().size(), 1u);
  ASSERT_EQ(M_memory->offsideLine().size(), 1u);
  EXPECT_EQ(M_memory->offsideLine()[0].x, 52.0);
  EXPECT_NE(log.text().find("CoachAudioSensor: unsupported message [x.y] in [ws_r0o_x.y]"),
            std::string::npos);
}

TEST_F(CoachAudioSensorTest, BadItemStopsTheTextAndKeepsWhatCameBefore) {
  M_sensor.setTeamName("T");
  DebugLogCapture log("coach_audio_sensor_bad_item");
  // The wait request takes one character, then r meets a comma it cannot decode. There is no way
  // to tell where the next item would start, so s_ is not read although it would be valid alone.
  const std::string err = stderrOf(
      [&] { M_sensor.parsePlayerMessage("(hear 8 (p \"T\" 4) \"wr,s_\")", GameTime(8, 0)); });
  // Reported once, by the codec that met the character; the parser's failure is in the log.
  EXPECT_EQ(err,
            "audio_codec: 245 ***ERROR*** AudioCodec::decodeCharToPercentage. Unsupported "
            "character [,]\n");
  EXPECT_NE(log.text().find("RecoveryMessageParser: Failed to decode Recovery Rate [,s_]"),
            std::string::npos);
  EXPECT_EQ(M_memory->waitRequest().size(), 1u);
  EXPECT_TRUE(M_memory->recovery().empty());
  EXPECT_TRUE(M_memory->stamina().empty());
  // The text is kept in the message list even though part of it could not be decoded.
  ASSERT_EQ(M_sensor.teammateMessages().size(), 1u);
}

TEST_F(CoachAudioSensorTest, SaidTextForms) {
  M_sensor.setTeamName("T");
  const struct {
    const char* message;
    const char* text;
  } cases[] = {
      {"(hear 1 (p \"T\" 2) w)", "w"},              // bare: up to the last ")"
      {"(hear 1 (p \"T\" 2) \"w\")", "w"},          // quoted
      {"(hear 1 (p \"T\" 2)   \"s_ w\")", "s_ w"},  // blanks before and inside
      {"(hear 1 (p \"T\" 2) \"w)\")", "w)"},        // up to the last quote
      {"(hear 1 (player \"T\" 2) \"w\")", "w"},     // any kind word starting with p
  };
  // All cases use the same time, so the list grows from case to case and the newest text is at its
  // back.
  for (const auto& c : cases) {
    const std::string err =
        stderrOf([&] { M_sensor.parsePlayerMessage(c.message, GameTime(1, 0)); });
    // Some texts leave a rest that no parser takes, such as the ) after w. That must not reach
    // stderr either.
    EXPECT_EQ(err, "") << c.message;
    ASSERT_FALSE(M_sensor.teammateMessages().empty()) << c.message;
    EXPECT_EQ(M_sensor.teammateMessages().back().M_text, c.text) << c.message;
  }
}

TEST_F(CoachAudioSensorTest, RejectedMessagesAreReportedAndChangeNothing) {
  M_sensor.setTeamName("T");
  // The cases go from the outside of the message inwards: the kind word, the team and number, the
  // range 1 to 11 of the number, and last the closing quote or bracket of the text.
  const struct {
    const char* message;
    const char* report;
  } cases[] = {
      {"(hear 5 (c \"T\" 2) \"w\")",
       "[5, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message. "
       "[(hear 5 (c \"T\" 2) \"w\")]\n"},
      {"(hear 5 referee play_on)",
       "[5, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage() heard unsupported message. "
       "[(hear 5 referee play_on)]\n"},
      {"(hear 5 (p \"T\" x) \"w\")", "heard unsupported message."},
      {"(hear 5 (p \"T\"", "heard unsupported message."},
      {"(hear 5 (p \"T\" 12) \"w\")",
       "[5, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. Illegal player number = 12\n"},
      {"(hear 5 (p \"T\" 0) \"w\")", "Illegal player number = 0\n"},
      {"(hear 5 (p \"T\" 2) \"w",
       "[5, 0] ***ERROR*** CoachAudioSensor::parsePlayerMessage. "
       "Illegal quated message. [w]\n"},
      {"(hear 5 (p \"T\" 2) w", "Illegal quated message. [w]\n"},
      {"(hear 5 (p \"T\" 2", "Illegal quated message. []\n"},
  };
  for (const auto& c : cases) {
    const std::string err =
        stderrOf([&] { M_sensor.parsePlayerMessage(c.message, GameTime(5, 0)); });
    // Some reports above are only a part of the line, hence a search instead of a comparison.
    EXPECT_NE(err.find(c.report), std::string::npos) << c.message << ": " << err;
  }
  // An empty text is dropped silently.
  const std::string err =
      stderrOf([&] { M_sensor.parsePlayerMessage("(hear 5 (p \"T\" 2) \"\")", GameTime(5, 0)); });
  EXPECT_EQ(err, "");
  // Neither the list nor either time has moved after all the rejected messages, so the sensor must
  // finish its checks before it stores anything or starts a new time.
  EXPECT_TRUE(M_sensor.teammateMessages().empty());
  EXPECT_EQ(M_sensor.teammateMessageTime(), GameTime(-1, 0));
  EXPECT_EQ(M_memory->time(), GameTime(-1, 0));
}

TEST_F(CoachAudioSensorTest, ParserRegistration) {
  std::string err = stderrOf([&] { EXPECT_FALSE(M_sensor.addParser(nullptr)); });
  EXPECT_EQ(
      err,
      "coach_audio_sensor:79  ***ERROR*** CoachAudioSensor::addParser() NULL parser object.\n");

  // A second memory shows which of the two parsers handles w later on: each writes only into its
  // own.
  auto other_memory = std::make_shared<AudioMemory>();
  err = stderrOf([&] {
    EXPECT_FALSE(
        M_sensor.addParser(std::make_shared<lumo::WaitRequestMessageParser>(other_memory)));
  });
  EXPECT_EQ(err,
            "coach_audio_sensor:89  ***ERROR*** CoachAudioSensor::addParser() parser for [w] is "
            "already registered.\n");
  // The first parser stays registered.
  M_sensor.setTeamName("T");
  // The refused parser must not have replaced the first, so the record lands in M_memory and
  // other_memory stays empty.
  M_sensor.parsePlayerMessage("(hear 1 (p \"T\" 2) \"w\")", GameTime(1, 0));
  EXPECT_EQ(M_memory->waitRequest().size(), 1u);
  EXPECT_TRUE(other_memory->waitRequest().empty());

  EXPECT_TRUE(M_sensor.removeParser('w'));
  err = stderrOf([&] { EXPECT_FALSE(M_sensor.removeParser('w')); });
  EXPECT_EQ(err, " ***WARNING*** CoachAudioSensor::removeParser() header [w] is not registered.\n");
  // Without its parser the wait request is now unsupported.
  M_sensor.parsePlayerMessage("(hear 2 (p \"T\" 2) \"w\")", GameTime(2, 0));
  // The message at time 2 was heard, but the wait request still dates from time 1.
  EXPECT_EQ(M_memory->waitRequestTime(), GameTime(1, 0));
}

TEST_F(CoachAudioSensorTest, TrainerMessage) {
  // No team name is set in this test: trainer messages do not depend on it.
  M_sensor.parseTrainerMessage("(hear 12 coach \"hello players\")", GameTime(12, 0));
  EXPECT_EQ(M_sensor.trainerMessage(), "hello players");
  EXPECT_EQ(M_sensor.trainerMessageTime(), GameTime(12, 0));
  M_sensor.parseTrainerMessage("(hear 13 coach bare words)", GameTime(13, 0));
  EXPECT_EQ(M_sensor.trainerMessage(), "bare words");
  // A text without its closing quote and bracket is accepted here and kept up to its end, whereas
  // a player message cut off like this is rejected.
  M_sensor.parseTrainerMessage("(hear 14 coach \"cut", GameTime(14, 0));
  EXPECT_EQ(M_sensor.trainerMessage(), "cut");

  const std::string err =
      stderrOf([&] { M_sensor.parseTrainerMessage("(hear x coach \"a\")", GameTime(15, 0)); });
  EXPECT_EQ(err, "[15, 0] ***ERRORR*** failed to parse trainer message. [(hear x coach \"a\")]\n");
  // The cycle x is not a number, so the message is refused and the time of the last good one
  // stays.
  EXPECT_EQ(M_sensor.trainerMessageTime(), GameTime(14, 0));
}

// Every player hear line of a recorded game goes through the sensor without an error line.
TEST_F(CoachAudioSensorTest, RecordedGameHearLinesPassWithoutErrors) {
  M_sensor.setTeamName("DRAVIN_base");
  DebugLogCapture log("coach_audio_sensor_game14");
  const std::vector<std::string> lines = lumo_test::readDataLines("game14_left_player_hear.txt");
  // Guards against a shortened data file, with which the loop below would prove less or nothing.
  ASSERT_EQ(lines.size(), 129u);

  int waits = 0;
  int staminas = 0;
  int recoveries = 0;
  const std::string err = stderrOf([&] {
    for (const std::string& line : lines) {
      long cycle = 0;
      // The time comes from the line itself, so lines of one cycle share a time as they would in a
      // game. A failed ASSERT leaves only this lambda, not the whole test.
      ASSERT_EQ(std::sscanf(line.c_str(), "(hear %ld", &cycle), 1) << line;
      const GameTime t(cycle, 0);
      M_sensor.parsePlayerMessage(line.c_str(), t);
      // Counts lines after which the memory's time for a kind equals the current one. A later line
      // of the same cycle is counted again even without such an item, so the totals are only
      // checked to be above zero.
      waits += M_memory->waitRequestTime() == t ? 1 : 0;
      staminas += M_memory->staminaTime() == t ? 1 : 0;
      recoveries += M_memory->recoveryTime() == t ? 1 : 0;
    }
  });
  EXPECT_EQ(err, "");
  EXPECT_GT(waits, 0);
  EXPECT_GT(staminas, 0);
  EXPECT_GT(recoveries, 0);
  ASSERT_FALSE(M_memory->recovery().empty());
  // A list holds only the records of its latest time, so these are the last recovery and stamina
  // heard in the recording.
  EXPECT_EQ(M_memory->recovery().back().sender, 7);
  EXPECT_EQ(M_memory->recovery().back().rate, 0.0);
  EXPECT_EQ(M_memory->stamina().back().sender, 3);
  EXPECT_EQ(M_memory->stamina().back().rate, 1.0);

  // Texts not made of the known kinds end in the unsupported-message line.
  const std::string text = log.text();
  EXPECT_NE(text.find("CoachAudioSensor: unsupported message [a-b*c/d_e] in [a-b*c/d_e]"),
            std::string::npos);
  EXPECT_NE(text.find("CoachAudioSensor: unsupported message [x.y (1+2)] in [x.y (1+2)]"),
            std::string::npos);
  // The g at the front is a valid goalie header, and its item takes five characters, "go <1". Only
  // what follows, "0> ?", is left over, and 0 is no header.
  EXPECT_NE(text.find("CoachAudioSensor: unsupported message [0> ?] in [go <10> ?]"),
            std::string::npos);
  EXPECT_EQ(text.find("rv5"), std::string::npos);  // the other team is not heard
}

}  // namespace
