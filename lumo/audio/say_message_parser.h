// The parsers of the items of a teammate's say message.
//
// A say message is one or more items written back to back; each item starts with one header
// character naming its kind, followed by a fixed number of characters of the say alphabet
// (AudioCodec). There is one parser class per kind. Each parser holds a shared pointer to the
// coach's AudioMemory, into which it writes what it decoded; it has no other state.
// Single-threaded.
#ifndef LUMO_AUDIO_SAY_MESSAGE_PARSER_H
#define LUMO_AUDIO_SAY_MESSAGE_PARSER_H

#include <memory>
#include <utility>
#include <vector>

#include "lumo/audio/audio_memory.h"
#include "lumo/game/game_time.h"

namespace lumo {

class SayMessageParser {
 public:
  virtual ~SayMessageParser() = default;

  // The character that starts an item of this kind.
  virtual char header() const = 0;

  // Decodes the item at message, which points at its header character inside a zero-terminated
  // text that may hold further items after this one. sender is the speaker's uniform number,
  // dir its direction (unused). Returns 0 when the first character is not header(), -1 on any
  // error (nothing stored), otherwise the number of characters consumed, header included.
  virtual int parse(int sender, double dir, const char* message, const GameTime& current) = 0;
};

// Base of the parsers below: holds the shared memory they write into.
class AudioMemoryParser : public SayMessageParser {
 public:
  explicit AudioMemoryParser(std::shared_ptr<AudioMemory> memory) : M_memory(std::move(memory)) {}

 protected:
  std::shared_ptr<AudioMemory> M_memory;
};

// b: the ball's position and velocity.
class BallMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'b';
  static constexpr int LENGTH = 6;
  explicit BallMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// p: a pass receiver and receive point, then the ball.
class PassMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'p';
  static constexpr int LENGTH = 10;
  explicit PassMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// i: a player (1 to 22, opponents from 12) and its intercept cycle count.
class InterceptMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'i';
  static constexpr int LENGTH = 3;
  explicit InterceptMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// g: the opponent goalie's position and body.
class GoalieMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'g';
  static constexpr int LENGTH = 5;
  explicit GoalieMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// e: the opponent goalie, then one player's position.
class GoalieAndPlayerMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'e';
  static constexpr int LENGTH = 8;
  explicit GoalieAndPlayerMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// o: the offside line.
class OffsideLineMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'o';
  static constexpr int LENGTH = 2;
  explicit OffsideLineMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// d: the defense line.
class DefenseLineMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'd';
  static constexpr int LENGTH = 2;
  explicit DefenseLineMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// w: a wait request, the header alone.
class WaitRequestMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'w';
  static constexpr int LENGTH = 1;
  explicit WaitRequestMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// h: a pass request to a point.
class PassRequestMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'h';
  static constexpr int LENGTH = 4;
  explicit PassRequestMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// s: the speaker's stamina rate.
class StaminaMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 's';
  static constexpr int LENGTH = 2;
  explicit StaminaMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// r: the speaker's recovery rate.
class RecoveryMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'r';
  static constexpr int LENGTH = 2;
  explicit RecoveryMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// D: a dribble target and count.
class DribbleMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'D';
  static constexpr int LENGTH = 4;
  explicit DribbleMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// G: the ball, then the opponent goalie.
class BallGoalieMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'G';
  static constexpr int LENGTH = 10;
  explicit BallGoalieMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// P: one player's position.
class OnePlayerMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'P';
  static constexpr int LENGTH = 4;
  explicit OnePlayerMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// Q: two players' positions.
class TwoPlayerMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'Q';
  static constexpr int LENGTH = 7;
  explicit TwoPlayerMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// R: three players' positions.
class ThreePlayerMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'R';
  static constexpr int LENGTH = 10;
  explicit ThreePlayerMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// S: the speaker's own position, body and stamina.
class SelfMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'S';
  static constexpr int LENGTH = 5;
  explicit SelfMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// T: a teammate's position and body.
class TeammateMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'T';
  static constexpr int LENGTH = 5;
  explicit TeammateMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// O: an opponent's position and body (stored as number + 11).
class OpponentMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'O';
  static constexpr int LENGTH = 5;
  explicit OpponentMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// B: the ball, then one player's position and body.
class BallPlayerMessageParser : public AudioMemoryParser {
 public:
  static constexpr char HEADER = 'B';
  static constexpr int LENGTH = 10;
  explicit BallPlayerMessageParser(std::shared_ptr<AudioMemory> memory)
      : AudioMemoryParser(std::move(memory)) {}
  char header() const override { return HEADER; }
  int parse(int sender, double dir, const char* message, const GameTime& current) override;
};

// One parser of each of the twenty standard item kinds, all writing into memory, in the order
// a coach registers them: b p i g e o d w h D G P Q R S T O B s r.
std::vector<std::shared_ptr<SayMessageParser>> standardSayMessageParsers(
    const std::shared_ptr<AudioMemory>& memory);

}  // namespace lumo

#endif
