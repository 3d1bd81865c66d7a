/*
 * Turns the text of one spoken item into records in the shared AudioMemory, with one parse method
 * per kind of item. Each parse tests the header character and returns 0 when the item is of
 * another kind, -1 when its own item is too short or does not decode, and LENGTH on success. The
 * body is decoded by AudioCodec, mostly into one integer that RadixFields then splits into
 * numbers, positions and angles. Storing comes last, after every part has been decoded, so a
 * failed item leaves no partial record in the memory.
 */
#include "lumo/audio/say_message_parser.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>

#include "lumo/audio/audio_codec.h"
#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/vector_2d.h"
#include "lumo/log/logger.h"
#include "lumo/params/server_param.h"

namespace lumo {

namespace {

// Reads the fields of a mixed-radix number from the least significant one up.
class RadixFields {
 public:
  // Expects a number of zero or more, as the base-74 decoder yields. The % operator keeps the
  // sign, so a negative number would give negative fields.
  explicit RadixFields(std::int64_t value) : M_value(value) {}

  // The next field of the given radix (the value modulo radix), removed from the number.
  std::int64_t next(std::int64_t radix) {
    // Fields come off in the reverse of the order in which the sender packed them, and every call
    // changes what the next one sees. Each radix must equal the sender's, or all later fields
    // shift. For 1234, next(10) gives 4 and leaves 123, next(12) then gives 3 and leaves 10.
    const std::int64_t field = M_value % radix;
    M_value /= radix;
    return field;
  }

  // What is left above the fields read so far, not reduced.
  std::int64_t rest() const { return M_value; }

 private:
  std::int64_t M_value;
};

// Reports. An item too short for its kind is reported here. A body the codec cannot decode
// (a character outside its alphabet) has been reported by the codec, which names the
// character: the parser then only logs the failure, so that a bad item is reported once. What
// only the parser can tell (an intercept number outside 1 to 22) it reports itself.

// The body characters of an item, after its header.
std::string_view itemBody(const char* message, int length) {
  // The view points into message and has no terminator of its own. It is valid only after
  // hasLength() has accepted the same length, since otherwise it would reach past the end of the
  // text. length counts the header, so the body is one shorter.
  return std::string_view(message + 1, static_cast<std::size_t>(length - 1));
}

// A longer text is accepted, because further items may follow this one in the same message.
// message must be null-terminated.
bool hasLength(const char* message, int length) {
  return std::strlen(message) >= static_cast<std::size_t>(length);
}

// name, text, "[", remaining, "] len = ", length of remaining.
void reportShortWithLength(const char* name, const char* text, const char* message) {
  std::cerr << name << text << message << "] len = " << std::strlen(message) << '\n';
}

// The Player record keeps its body as a plain double, so the angle has to be brought into
// AngleDeg's form here. Nothing does it later for that record.
double normalizedDegrees(double degrees) { return AngleDeg(degrees).degrees(); }

// Velocity component packed as 63 steps over [-m, m], m the ball speed maximum.
double packedSpeed(std::int64_t index) {
  // The scale is taken from the server parameters at the time of the call, so the same index means
  // another speed when ballSpeedMax() differs. With m = 3, index 0 gives -3 and index 21 gives 21
  // * 2 * 3 / 63 - 3 = -1. The factor 2.0 makes the product a double before the division, so no
  // fraction is lost.
  const double m = ServerParam::instance().ballSpeedMax();
  return index * 2.0 * m / 63.0 - m;
}

// One player block of the P, Q and R items: number - 1: 22, x: 168, y: 109.
constexpr std::int64_t PLAYER_BLOCK_SIZE = 22 * 168 * 109;

// unum runs from 1 to 22 over both teams, the numbering that AudioMemory::Player uses: 12 and
// above are opponents.
struct PlayerBlock {
  int unum;
  Vector2D pos;
};

// Reads y first because it is the lowest field. Block 120822 gives y field 50 (-2.5), then x field
// 100 (10.5), then number field 6, which is player 7. The steps of 0.63 m cover y from -34 to
// 34.04 and x from -52.5 to 52.71.
PlayerBlock decodePlayerBlock(std::int64_t block) {
  RadixFields fields(block);
  const double y = fields.next(109) * 0.63 - 34.0;
  const double x = fields.next(168) * 0.63 - 52.5;
  const int unum = static_cast<int>(fields.next(22)) + 1;
  return PlayerBlock{unum, Vector2D(x, y)};
}

// Decodes the count blocks of a player item, the first block being the most significant.
// Returns false when the body does not decode.
bool decodePlayerBlocks(const char* message, int length, PlayerBlock* blocks, int count) {
  // blocks must have room for count entries. They are written only when the whole body has
  // decoded.
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, length), &v)) {
    return false;
  }
  RadixFields fields(v);
  // The last block spoken is the least significant, so the array is filled from its end and comes
  // out in spoken order. For two players the first division yields blocks[1] and the second
  // blocks[0]. A block size of 402864 is just under 74^3 = 405224, so each player costs three
  // characters.
  for (int k = count - 1; k >= 0; --k) {
    blocks[k] = decodePlayerBlock(fields.next(PLAYER_BLOCK_SIZE));
  }
  return true;
}

// The player items P, Q and R share everything but their names, lengths and log lines.
// Returns false (after the report or the log line) when the item is too short or does not
// decode.
template <int COUNT>
bool parsePlayers(const char* name, const char* log_name, int length, const char* message,
                  PlayerBlock (&blocks)[COUNT]) {
  // The length test has to precede the decoding, which builds a view of length - 1 characters
  // without looking for the end of the text.
  if (!hasLength(message, length)) {
    reportShortWithLength(name, " Illegal message [", message);
    return false;
  }
  // COUNT is deduced from the caller's array, so the number of blocks decoded cannot differ from
  // the room for them. The caller must still pass the LENGTH that belongs to that many blocks.
  if (!decodePlayerBlocks(message, length, blocks, COUNT)) {
    dlog.addText(Logger::SENSOR, "%s: Failed to decode Player Info [%s]", log_name, message + 1);
    return false;
  }
  return true;
}

}  // namespace

int BallMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  // The header is tested before anything is reported, so an item of another kind passes silently.
  // message is dereferenced at once and must not be null.
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    std::cerr << "***ERROR*** BallMessageParser::parse()"
              << " Illegal ball message [" << message << "]\n";
    dlog.addText(Logger::SENSOR, "BallMessageParser: Illegal ball info [%s]", message);
    return -1;
  }
  Vector2D pos;
  Vector2D vel;
  // The codec accepts exactly five characters here and refuses any other length without a report,
  // so LENGTH has to stay at six, the header included.
  if (!AudioCodec::i().decodeStr5ToPosVel(itemBody(message, LENGTH), &pos, &vel)) {
    dlog.addText(Logger::SENSOR, "BallMessageParser: Failed to decode Ball Info [%s]", message + 1);
    return -1;
  }
  dlog.addText(Logger::SENSOR, "BallMessageParser::parse() success! pos(%.1f %.1f) vel(%.1f %.1f)",
               pos.x, pos.y, vel.x, vel.y);
  M_memory->setBall(sender, pos, vel, current);
  return LENGTH;
}

int PassMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("PassMessageParser::parse()", " Illegal pass pass message [", message);
    dlog.addText(Logger::SENSOR, "PassMessageParser Failed to decode Pass Info [%s]", message);
    return -1;
  }
  // The body has two parts at fixed places: characters 1 to 4 hold the receiver and the receive
  // point, characters 5 to 9 the ball. LENGTH must therefore not fall below ten.
  const AudioCodec& codec = AudioCodec::i();
  int receiver = 0;
  Vector2D receive_pos;
  if (!codec.decodeStr4ToUnumPos(std::string_view(message + 1, 4), &receiver, &receive_pos)) {
    dlog.addText(Logger::SENSOR, "PassMessageParser: Failed to decode Pass Info [%s]", message + 1);
    return -1;
  }
  Vector2D ball_pos;
  Vector2D ball_vel;
  if (!codec.decodeStr5ToPosVel(std::string_view(message + 5, 5), &ball_pos, &ball_vel)) {
    dlog.addText(Logger::SENSOR, "PassMessageParser: Failed to decode Ball Info [%s]", message + 5);
    return -1;
  }
  dlog.addText(Logger::SENSOR,
               "PassMessageParser::parse() success! receiver %d recv_pos(%.1f %.1f) bpos(%.1f "
               "%.1f) bvel(%.1f %.1f)",
               receiver, receive_pos.x, receive_pos.y, ball_pos.x, ball_pos.y, ball_vel.x,
               ball_vel.y);
  // One item feeds two lists. Both parts have been decoded by now, so an unreadable ball also
  // discards the pass, and a pass is never stored without the ball that was spoken with it.
  M_memory->setPass(sender, receiver, receive_pos, current);
  M_memory->setBall(sender, ball_pos, ball_vel, current);
  return LENGTH;
}

int InterceptMessageParser::parse(int sender, double, const char* message,
                                  const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    std::cerr << "InterceptMessageParser::parse()"
              << " Illegal message = [" << message << "]\n";
    dlog.addText(Logger::SENSOR, "AudioSensor: Failed to decode intercept info [%s]", message);
    return -1;
  }
  // The body is two single base-74 digits, first the player number and then the cycle count. Each
  // can be 0 to 73 before any check.
  const AudioCodec& codec = AudioCodec::i();
  std::int64_t unum = 0;
  const bool decoded = codec.decodeStrToInt64(std::string_view(message + 1, 1), &unum);
  // The digit can exceed the 22 players, so 0 and 23 to 73 are refused here. A failed decoding is
  // tested first, as unum then still holds its initial 0.
  if (!decoded || unum < 1 || unum > 22) {
    // Only an out-of-range number is reported here. For a character outside the alphabet the codec
    // has already written its line.
    if (decoded) {
      std::cerr << "InterceptMessageParser::parse() "
                << " Illegal player number. message = [" << message + 1 << "]\n";
    }
    dlog.addText(Logger::SENSOR, "InterceptMessageParser: Failed to decode intercept info [%s]",
                 message + 1);
    return -1;
  }
  std::int64_t cycle = 0;
  if (!codec.decodeStrToInt64(std::string_view(message + 2, 1), &cycle)) {
    dlog.addText(Logger::SENSOR, "InterceptMessageParser: Failed to decode intercept info [%s]",
                 message + 2);
    return -1;
  }
  dlog.addText(Logger::SENSOR, "InterceptMessageParser: success! number=%d cycle=%d",
               static_cast<int>(unum), static_cast<int>(cycle));
  // Number and cycle go on as spoken, and the memory does the conversion: number 15 with cycle 5
  // is kept as opponent 4 with cycle 4. Subtracting 11 or 1 here as well would do it twice.
  M_memory->setIntercept(sender, static_cast<int>(unum), static_cast<int>(cycle), current);
  return LENGTH;
}

// G: x: 160, y: 400, body: 360.
int GoalieMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("GoalieMessageParser::parse().", " Illegal message [", message);
    dlog.addText(Logger::SENSOR, "GoalieMessageParser: Failed to decode Goalie Info [%s]", message);
    return -1;
  }
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, LENGTH), &v)) {
    dlog.addText(Logger::SENSOR, "GoalieMessageParser: Failed to decode Goalie Info [%s]",
                 message + 1);
    return -1;
  }
  // The body angle is the lowest field, then y, then x. The value 14490090 gives angle field 90
  // (-90 degrees), y field 250 (5.0) and x field 100 (47.0). In steps of 0.1 m the fields cover
  // only x from 37.0 to 52.9 and y from -20.0 to 19.9, the area in front of the opponent goal.
  RadixFields fields(v);
  const double body = normalizedDegrees(fields.next(360) - 180.0);
  const double y = fields.next(400) * 0.1 - 20.0;
  const double x = fields.next(160) * 0.1 + 37.0;
  dlog.addText(Logger::SENSOR, "GoalieMessageParser: success! goalie pos = (%.2f %.2f) body = %.1f",
               x, y, body);
  M_memory->setOpponentGoalie(sender, Vector2D(x, y), AngleDeg(body), current);
  return LENGTH;
}

// E: goalie x: 160, goalie y: 400, goalie body: 360, number - 1: 22, player x: 191, player y: 124.
int GoalieAndPlayerMessageParser::parse(int sender, double, const char* message,
                                        const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("Goalie1PlayerMessageParser::parse().", " Illegal message [", message);
    dlog.addText(Logger::SENSOR, "Goalie1PlayerMessageParser: Failed to decode Goalie Info [%s]",
                 message);
    return -1;
  }
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, LENGTH), &v)) {
    dlog.addText(Logger::SENSOR, "Goalie1PlayerMessageParser: Failed to decode Goalie Info [%s]",
                 message + 1);
    return -1;
  }
  // The player sits below the goalie in the number, so all three player fields must be taken off
  // before the goalie's can be read. Player x field 100 gives 100 * 0.555 - 52.5 = 3.0. This step
  // differs from the 0.63 of the P, Q and R items, so decodePlayerBlock() cannot be used here.
  RadixFields fields(v);
  const double player_y = fields.next(124) * 0.555 - 34.0;
  const double player_x = fields.next(191) * 0.555 - 52.5;
  const int unum = static_cast<int>(fields.next(22)) + 1;
  const double goalie_body = normalizedDegrees(fields.next(360) - 180.0);
  const double goalie_y = fields.next(400) * 0.1 - 20.0;
  const double goalie_x = fields.next(160) * 0.1 + 37.0;
  dlog.addText(Logger::SENSOR,
               "GoalieAndPlayerMessageParser: success! goalie pos=(%.2f %.2f) body=%.1f", goalie_x,
               goalie_y, goalie_body);
  dlog.addText(Logger::SENSOR, "____ player number=%d pos=(%.2f %.2f)", unum, player_x, player_y);
  M_memory->setOpponentGoalie(sender, Vector2D(goalie_x, goalie_y), AngleDeg(goalie_body), current);
  // The item carries a body angle for the goalie only, so the player goes through the overload
  // that marks body and stamina as not heard.
  M_memory->setPlayer(sender, unum, Vector2D(player_x, player_y), current);
  return LENGTH;
}

int OffsideLineMessageParser::parse(int sender, double, const char* message,
                                    const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    std::cerr << "OffsideLineMessageParser::parse()"
              << " Illegal message [" << message << "]\n";
    dlog.addText(Logger::SENSOR,
                 "OffsideLineMessageParser: Failed to decode Offside Line Info [%s]", message);
    return -1;
  }
  const double rate = AudioCodec::i().decodeCharToPercentage(message[1]);
  // The exact comparison works because the decoder returns this very constant on failure. It has
  // to come before the scaling, which would turn the error value into an ordinary-looking x.
  if (rate == AudioCodec::ERROR_VALUE) {
    dlog.addText(Logger::SENSOR,
                 "OffsideLineMessageParser: Failed to decode Offside Line Info [%s]", message + 1);
    return -1;
  }
  // Maps the rate linearly onto x from 10 to 52, so a rate of 0.5 gives 31.
  const double x = 42.0 * rate + 10.0;
  dlog.addText(Logger::SENSOR, "OffsideLineMessageParser: success! x=%.1f rate=%.3f", x, rate);
  M_memory->setOffsideLine(sender, x, current);
  return LENGTH;
}

// The defense line is sent with the offside line's scale: rate 0 to 1 gives x from 10 to 52.
int DefenseLineMessageParser::parse(int sender, double, const char* message,
                                    const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    std::cerr << "DefenseLineMessageParser::parse()"
              << " Illegal message [" << message << "]\n";
    dlog.addText(Logger::SENSOR,
                 "DefenseLineMessageParser: Failed to decode Defense Line Info [%s]", message);
    return -1;
  }
  const double rate = AudioCodec::i().decodeCharToPercentage(message[1]);
  // Tested on the raw rate for the same reason as in the offside line parser: after scaling, a
  // failure could no longer be told from a position.
  if (rate == AudioCodec::ERROR_VALUE) {
    dlog.addText(Logger::SENSOR,
                 "DefenseLineMessageParser: Failed to decode Defense Line Info [%s]", message + 1);
    return -1;
  }
  const double x = 42.0 * rate + 10.0;
  dlog.addText(Logger::SENSOR, "DefenseLineMessageParser::parse() success! x=%.1f rate=%.3f", x,
               rate);
  M_memory->setDefenseLine(sender, x, current);
  return LENGTH;
}

int WaitRequestMessageParser::parse(int sender, double, const char* message,
                                    const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  // The header alone is the message. Nothing after it is read, so neither a length test nor
  // decoding is needed.
  M_memory->setWaitRequest(sender, current);
  return LENGTH;
}

int PassRequestMessageParser::parse(int sender, double, const char* message,
                                    const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("PassRequestMessageParser::parse()", " Illegal pass request message [",
                          message);
    return -1;
  }
  Vector2D pos;
  // The codec takes exactly three characters for this form and fails silently on any other count,
  // so LENGTH has to remain four, the header included.
  if (!AudioCodec::i().decodeStr3ToPos(itemBody(message, LENGTH), &pos)) {
    dlog.addText(Logger::SENSOR, "AudioSensor: Failed to decode hey pass potiiton");
    return -1;
  }
  dlog.addText(Logger::SENSOR,
               "PassRequestMessageParser: success! sender = %d  request pos = (%.2f %.2f)", sender,
               pos.x, pos.y);
  M_memory->setPassRequest(sender, pos, current);
  return LENGTH;
}

int StaminaMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    std::cerr << "StaminaMessageParser::parse()"
              << " Illegal message [" << message << "]\n";
    dlog.addText(Logger::SENSOR, "StaminaMessageParser: Failed to decode Stamina Rate [%s]",
                 message);
    return -1;
  }
  const double rate = AudioCodec::i().decodeCharToPercentage(message[1]);
  // The condition is written as a negated range so that a value that is not a number fails too.
  // The small slack above 1 admits rounding in the decoded rate. The error value is caught here as
  // well, as long as it lies outside the range.
  if (!(rate >= 0.0 && rate <= 1.00001)) {
    // The codec has already reported a character it cannot decode, so only a decoded rate outside
    // the range is reported here.
    if (rate != AudioCodec::ERROR_VALUE) {
      std::cerr << "StaminaMessageParser::parser()"
                << " Failed to read stamina rate [" << message + 1 << "]\n";
    }
    dlog.addText(Logger::SENSOR, "StaminaMessageParser: Failed to decode Stamina Rate [%s]",
                 message + 1);
    return -1;
  }
  dlog.addText(Logger::SENSOR, "StaminaMessageParser::parse() success! rate=%f stamina=%.1f", rate,
               rate * ServerParam::instance().staminaMax());
  // The memory receives the rate, not the stamina. The product with staminaMax() serves the log
  // line only.
  M_memory->setStamina(sender, rate, current);
  return LENGTH;
}

int RecoveryMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    std::cerr << "RecoveryMessageParser::parse()"
              << " Illegal message [" << message << "]\n";
    dlog.addText(Logger::SENSOR, "RecoveryMessageParser: Failed to decode Recovery Rate [%s]",
                 message);
    return -1;
  }
  const double rate = AudioCodec::i().decodeCharToPercentage(message[1]);
  if (rate == AudioCodec::ERROR_VALUE) {
    dlog.addText(Logger::SENSOR, "RecoveryMessageParser: Failed to decode Recovery Rate [%s]",
                 message + 1);
    return -1;
  }
  // The parameters are needed for the log line only, which shows the recovery the rate stands for
  // between recoverMin() and recoverInit(). With 0.5 and 1.0 as these limits, a rate of 0.4 is
  // logged as 0.7, while the memory still gets 0.4.
  const ServerParam& param = ServerParam::instance();
  dlog.addText(Logger::SENSOR, "RecoverMessageParser::parse() success! rate=%f recovery=%.3f", rate,
               (param.recoverInit() - param.recoverMin()) * rate + param.recoverMin());
  M_memory->setRecovery(sender, rate, current);
  return LENGTH;
}

// D: x (not reduced), y: 136, count - 1: 10; half-metre steps.
int DribbleMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("DribbleMessageParser::parse()", " Illegal message [", message);
    return -1;
  }
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, LENGTH), &v)) {
    dlog.addText(Logger::SENSOR, "DribbleMessageParser: Failed to decode Dribble Info [%s]",
                 message + 1);
    return -1;
  }
  // The count is the lowest field, then y, and x is whatever remains. The value 164003 gives count
  // field 3 (4 dashes of the count), y field 80 (6.0) and x 120 (7.5).
  RadixFields fields(v);
  const int count = static_cast<int>(fields.next(10)) + 1;
  const double y = fields.next(136) * 0.5 - 34.0;
  // rest() gives x only after both lower fields have been removed. Since x is the top field it
  // needs no radix, and its upper limit comes from the number of characters in the body.
  const double x = fields.rest() * 0.5 - 52.5;
  dlog.addText(Logger::SENSOR,
               "DribbleMessageParser: success! sender = %d  target_pos=(%.2f %.2f) count=%d",
               sender, x, y, count);
  M_memory->setDribbleTarget(sender, Vector2D(x, y), count, current);
  return LENGTH;
}

// BG: ball x: 1050, ball y: 680, ball vx: 63, ball vy: 63, goalie x: 160, goalie y: 400,
// goalie body: 360.
int BallGoalieMessageParser::parse(int sender, double, const char* message,
                                   const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("BallGoalieMessageParser::parse()", " Illegal message [", message);
    return -1;
  }
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, LENGTH), &v)) {
    dlog.addText(Logger::SENSOR, "BallGoalieMessageParser: Failed to decode Goalie Info [%s]",
                 message + 1);
    return -1;
  }
  // Seven fields are unpacked from the goalie's angle at the bottom to the ball's x at the top, so
  // the statements below cannot be reordered. Within each pair the y component comes off before
  // the x component.
  RadixFields fields(v);
  const double goalie_body = normalizedDegrees(fields.next(360) - 180.0);
  const double goalie_y = fields.next(400) * 0.1 - 20.0;
  // The base of x is 36.5 in this item and 37.0 in the G and E items. The same field value 100
  // means 46.5 here and 47.0 there, so the three cannot share one decoding helper as they stand.
  const double goalie_x = fields.next(160) * 0.1 + 36.5;
  const double ball_vy = packedSpeed(fields.next(63));
  const double ball_vx = packedSpeed(fields.next(63));
  // Ball positions are in steps of 0.1 m from the corner (-52.5, -34): y field 340 and x field 525
  // are the centre of the pitch.
  const double ball_y = fields.next(680) * 0.1 - 34.0;
  const double ball_x = fields.next(1050) * 0.1 - 52.5;
  dlog.addText(Logger::SENSOR,
               "BallGoalieMessageParser: success! sender = %d  bpos(%.1f %.1f) bvel(%.1f %.1f) "
               "gpos(%.1f %.1f) gbody %.1f",
               sender, ball_x, ball_y, ball_vx, ball_vy, goalie_x, goalie_y, goalie_body);
  M_memory->setBall(sender, Vector2D(ball_x, ball_y), Vector2D(ball_vx, ball_vy), current);
  M_memory->setOpponentGoalie(sender, Vector2D(goalie_x, goalie_y), AngleDeg(goalie_body), current);
  return LENGTH;
}

int OnePlayerMessageParser::parse(int sender, double, const char* message,
                                  const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  // The array size selects how many blocks parsePlayers() decodes, so it has to agree with the
  // LENGTH of this item.
  PlayerBlock p[1];
  if (!parsePlayers("OnePlayerMessageParser::parse()", "OnePlayerMessageParser", LENGTH, message,
                    p)) {
    return -1;
  }
  dlog.addText(Logger::SENSOR, "OnePlayerMessageParser: success! unum = %d  pos(%.1f %.1f)",
               p[0].unum, p[0].pos.x, p[0].pos.y);
  M_memory->setPlayer(sender, p[0].unum, p[0].pos, current);
  return LENGTH;
}

int TwoPlayerMessageParser::parse(int sender, double, const char* message,
                                  const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  PlayerBlock p[2];
  if (!parsePlayers("TwoPlayerMessageParser::parse()", "TwoPlayerMessageParser", LENGTH, message,
                    p)) {
    return -1;
  }
  dlog.addText(Logger::SENSOR,
               "TwoPlayerMessageParser: success! (unum=%d (%.2f %.2f)), (unum=%d (%.2f %.2f)) ",
               p[0].unum, p[0].pos.x, p[0].pos.y, p[1].unum, p[1].pos.x, p[1].pos.y);
  // Stored in the order spoken. Both records have the same time, so the second is appended to the
  // list and does not replace the first.
  M_memory->setPlayer(sender, p[0].unum, p[0].pos, current);
  M_memory->setPlayer(sender, p[1].unum, p[1].pos, current);
  return LENGTH;
}

int ThreePlayerMessageParser::parse(int sender, double, const char* message,
                                    const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  PlayerBlock p[3];
  if (!parsePlayers("ThreePlayerMessageParser::parse()", "ThreePlayerMessageParser", LENGTH,
                    message, p)) {
    return -1;
  }
  dlog.addText(Logger::SENSOR,
               "ThreePlayerMessageParser: success! (unum=%d (%.2f %.2f)), (unum=%d (%.2f %.2f)), "
               "(unum=%d (%.2f %.2f)) ",
               p[0].unum, p[0].pos.x, p[0].pos.y, p[1].unum, p[1].pos.x, p[1].pos.y, p[2].unum,
               p[2].pos.x, p[2].pos.y);
  for (const PlayerBlock& block : p) {
    M_memory->setPlayer(sender, block.unum, block.pos, current);
  }
  return LENGTH;
}

// S: x: 264, y: 171, body: 60, stamina: 11.
int SelfMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("SelfMessageParser::parse()", " Illegal message [", message);
    return -1;
  }
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, LENGTH), &v)) {
    dlog.addText(Logger::SENSOR, "SelfMessageParser: Failed to decode Player Info [%s]",
                 message + 1);
    return -1;
  }
  RadixFields fields(v);
  // Stamina is sent in tenths of the maximum, 0 to 10. With a maximum of 8000, field 7 gives 5600.
  // The result is an absolute amount, unlike the rate that StaminaMessageParser stores.
  const double stamina = fields.next(11) * ServerParam::instance().staminaMax() / 10.0;
  // The angle has steps of 6 degrees, so the fields 0 to 59 run from -180 to 174 and field 45
  // gives 90.
  const double body = normalizedDegrees(fields.next(60) * 6.0 - 180.0);
  const double y = fields.next(171) * 0.4 - 34.0;
  const double x = fields.next(264) * 0.4 - 52.5;
  dlog.addText(Logger::SENSOR,
               "SelfMessageParser: success! unum = %d  pos(%.1f %.1f) body=%.1f stamina=%f", sender,
               x, y, body, stamina);
  // The item holds no player number, since the speaker describes itself. The sender is therefore
  // passed twice, as speaker and as the player seen.
  M_memory->setPlayer(sender, sender, Vector2D(x, y), body, stamina, current);
  return LENGTH;
}

namespace {

// T (also used by O): number - 1: 11, x: 151, y: 98, body: 180.
struct TeamPlayer {
  // 1 to 11 within the player's own team. Which team it is depends on the header, so the caller
  // has to settle that.
  int unum;
  Vector2D pos;
  double body;
};

// Decodes the item of a T or O message; returns false (after the report or the log line) when
// it fails.
bool parseTeamPlayer(const char* name, const char* message, int length, TeamPlayer* player) {
  if (!hasLength(message, length)) {
    std::cerr << name << "::parse()"
              << " Illegal message [" << message << "] len = " << std::strlen(message) << '\n';
    return false;
  }
  std::int64_t v = 0;
  if (!AudioCodec::i().decodeStrToInt64(itemBody(message, length), &v)) {
    dlog.addText(Logger::SENSOR, "%s: Failed to decode Player Info [%s]", name, message + 1);
    return false;
  }
  // The value 11986695 unpacks to angle field 135 (90 degrees), y field 50 (1.0), x field 75 (0.0)
  // and number field 4, which is player 5. *player is written only from here on, so it stays
  // untouched when the function returns false.
  RadixFields fields(v);
  player->body = normalizedDegrees(fields.next(180) * 2.0 - 180.0);
  const double y = fields.next(98) * 0.7 - 34.0;
  const double x = fields.next(151) * 0.7 - 52.5;
  player->pos = Vector2D(x, y);
  player->unum = static_cast<int>(fields.next(11)) + 1;
  return true;
}

}  // namespace

int TeammateMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  TeamPlayer p;
  if (!parseTeamPlayer("TeammateMessageParser", message, LENGTH, &p)) {
    return -1;
  }
  dlog.addText(Logger::SENSOR,
               "TeammateMessageParser: success! unum = %d  pos(%.1f %.1f) body %.1f", p.unum,
               p.pos.x, p.pos.y, p.body);
  // The -1.0 marks the stamina as not heard, because the item carries a body angle but no stamina.
  M_memory->setPlayer(sender, p.unum, p.pos, p.body, -1.0, current);
  return LENGTH;
}

int OpponentMessageParser::parse(int sender, double, const char* message, const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  TeamPlayer p;
  if (!parseTeamPlayer("OpponentMessageParser", message, LENGTH, &p)) {
    return -1;
  }
  dlog.addText(Logger::SENSOR,
               "OpponentMessageParser: success! unum = %d  pos(%.1f %.1f) body %.1f", p.unum,
               p.pos.x, p.pos.y, p.body);
  // Adding 11 moves the number into the opponents' range of AudioMemory::Player, so opponent 5 is
  // stored as 16. Without it the record would pass for teammate 5.
  M_memory->setPlayer(sender, p.unum + 11, p.pos, p.body, -1.0, current);
  return LENGTH;
}

// The ball as 5 characters, then BP: number - 1: 22, x: 106, y: 69, body: 180 (1 m steps).
int BallPlayerMessageParser::parse(int sender, double, const char* message,
                                   const GameTime& current) {
  if (*message != HEADER) {
    return 0;
  }
  if (!hasLength(message, LENGTH)) {
    reportShortWithLength("BallPlayerMessageParser::parse()", " Illegal message [", message);
    return -1;
  }
  // Characters 1 to 5 hold the ball and characters 6 to 9 the player, each decoded on its own.
  // LENGTH must cover all ten characters, the header included.
  const AudioCodec& codec = AudioCodec::i();
  Vector2D ball_pos;
  Vector2D ball_vel;
  if (!codec.decodeStr5ToPosVel(std::string_view(message + 1, 5), &ball_pos, &ball_vel)) {
    dlog.addText(Logger::SENSOR, "BallPlayerMessageParser: Failed to decode Ball Info [%s]",
                 message + 1);
    return -1;
  }
  std::int64_t v = 0;
  if (!codec.decodeStrToInt64(std::string_view(message + 6, 4), &v)) {
    dlog.addText(Logger::SENSOR, "BallPlayerMessageParser: Failed to decode Player Info [%s]",
                 message + 6);
    return -1;
  }
  RadixFields fields(v);
  const double body = normalizedDegrees(fields.next(180) * 2.0 - 180.0);
  // The field is already in metres, so only the offset is applied: y runs from -34 to 34 and x
  // from -52.5 to 52.5.
  const double y = fields.next(69) - 34.0;
  const double x = fields.next(106) - 52.5;
  // The number covers both teams, 1 to 22, so unlike the O item it needs no shift for opponents:
  // field 15 is number 16, opponent 5.
  const int unum = static_cast<int>(fields.next(22)) + 1;
  dlog.addText(Logger::SENSOR,
               "BallPlayerMessageParser: success!  bpos(%.1f %.1f) bvel(%.1f %.1f) unum=%d  "
               "pos(%.1f %.1f) body %.1f",
               ball_pos.x, ball_pos.y, ball_vel.x, ball_vel.y, unum, x, y, body);
  M_memory->setBall(sender, ball_pos, ball_vel, current);
  M_memory->setPlayer(sender, unum, Vector2D(x, y), body, -1.0, current);
  return LENGTH;
}

// Every call creates twenty new parsers that all write to the one memory passed in. It must not be
// null, because the parse methods use it without a test. The order of the list does not matter to
// CoachAudioSensor, which looks parsers up by header, but each header must be unique: addParser()
// refuses a second parser for a header already taken. A new kind of item has to be added here to
// belong to the standard set.
std::vector<std::shared_ptr<SayMessageParser>> standardSayMessageParsers(
    const std::shared_ptr<AudioMemory>& memory) {
  return {
      std::make_shared<BallMessageParser>(memory),
      std::make_shared<PassMessageParser>(memory),
      std::make_shared<InterceptMessageParser>(memory),
      std::make_shared<GoalieMessageParser>(memory),
      std::make_shared<GoalieAndPlayerMessageParser>(memory),
      std::make_shared<OffsideLineMessageParser>(memory),
      std::make_shared<DefenseLineMessageParser>(memory),
      std::make_shared<WaitRequestMessageParser>(memory),
      std::make_shared<PassRequestMessageParser>(memory),
      std::make_shared<DribbleMessageParser>(memory),
      std::make_shared<BallGoalieMessageParser>(memory),
      std::make_shared<OnePlayerMessageParser>(memory),
      std::make_shared<TwoPlayerMessageParser>(memory),
      std::make_shared<ThreePlayerMessageParser>(memory),
      std::make_shared<SelfMessageParser>(memory),
      std::make_shared<TeammateMessageParser>(memory),
      std::make_shared<OpponentMessageParser>(memory),
      std::make_shared<BallPlayerMessageParser>(memory),
      std::make_shared<StaminaMessageParser>(memory),
      std::make_shared<RecoveryMessageParser>(memory),
  };
}

}  // namespace lumo
