/*
 * Turns numbers, pitch positions, velocities and player numbers into short texts over a
 * 74-character alphabet and back. Encoding limits or checks a quantity, scales it to a whole step
 * and writes the step as characters; decoding reverses this, so a value returns rounded to its
 * step. encodePosToStr3, encodeUnumPosToStr4 and encodePosVelToStr5 first pack their quantities
 * into one integer, which encodeInt64ToStr writes in base 74 and decodeStrToInt64 reads back. The
 * velocity packing also depends on the ball speed maximum in ServerParam, which must be the same
 * at both ends.
 */
#include "lumo/audio/audio_codec.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "lumo/params/server_param.h"

namespace lumo {

// A character's place is its digit value, so reordering changes the meaning of every message: "0"
// to "9" are 0 to 9, "a" to "z" 10 to 35, "A" to "Z" 36 to 61, and the signs 62 to 73.
const char AudioCodec::CHAR_SET[] =
    "0123456789"
    "abcdefghijklmnopqrstuvwxyz"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    " ().+-*/?<>_";

const double AudioCodec::ERROR_VALUE = std::numeric_limits<double>::max();

// The header declares the array without a size, so its length can be checked only after the
// definition; the 1 taken off is the closing zero.
static_assert(sizeof(AudioCodec::CHAR_SET) - 1 == AudioCodec::CHAR_SIZE,
              "the say alphabet has 74 characters");

namespace {

// The nearest integer of value limited to [0, max]; halves go to the even neighbour, and a value
// that is not a number gives 0.
std::int64_t nearestIndex(double value, std::int64_t max) {
  // Written as a negation so that a value that is not a number also lands here.
  if (!(value > 0.0)) {
    return 0;
  }
  const double r = std::nearbyint(value);
  // Compared before the conversion, since converting a double too large for the integer type is
  // undefined.
  if (r >= static_cast<double>(max)) {
    return max;
  }
  return static_cast<std::int64_t>(r);
}

// A value that is not a number fails both comparisons and passes through unchanged, so callers
// have to deal with it.
double clampAbs(double value, double limit) {
  if (value > limit) {
    return limit;
  }
  if (value < -limit) {
    return -limit;
  }
  return value;
}

// 74^digits for 0 <= digits <= 10 (the powers that fit into 64 bits).
std::int64_t powerOf74(int digits) {
  std::int64_t p = 1;
  for (int k = 0; k < digits; ++k) {
    p *= AudioCodec::CHAR_SIZE;
  }
  return p;
}

// 74^10 is about 4.9e18 and fits below the 64-bit limit of about 9.2e18; 74^11 does not.
constexpr int MAX_FITTING_DIGITS = 10;

// The server's ball speed maximum, the range of the packed velocities.
double ballSpeedMax() { return ServerParam::instance().ballSpeedMax(); }

}  // namespace

const AudioCodec& AudioCodec::i() {
  static const AudioCodec s_instance;
  return s_instance;
}

AudioCodec::AudioCodec() {
  for (int i = 0; i < CHAR_SIZE; ++i) {
    M_index_of.emplace(CHAR_SET[i], i);
    M_chars.push_back(CHAR_SET[i]);
  }
}

int AudioCodec::indexOf(char c) const {
  const auto it = M_index_of.find(c);
  return it == M_index_of.end() ? -1 : it->second;
}

char AudioCodec::charOf(int i) const {
  if (i < 0 || i >= CHAR_SIZE) {
    return '\0';
  }
  return M_chars[static_cast<std::size_t>(i)];
}

char AudioCodec::unum2hex(int unum) {
  if (unum >= 1 && unum <= 9) {
    return static_cast<char>('0' + unum);
  }
  if (unum == 10) {
    return 'A';
  }
  if (unum == 11) {
    return 'B';
  }
  return '\0';
}

int AudioCodec::hex2unum(char hex) {
  if (hex >= '1' && hex <= '9') {
    return hex - '0';
  }
  if (hex == 'A') {
    return 10;
  }
  if (hex == 'B') {
    return 11;
  }
  return -1;
}

char AudioCodec::encodeSpeedToChar(double speed) const {
  const double v = clampAbs(speed, SPEED_NORM_FACTOR);
  // Speeds from -3.0 to 3.0 become the steps 0 to 60: 1.0 gives (1.0 + 3.0) / 0.1 = 40, the
  // character "E", and decoding gives 40 * 0.1 - 3.0 = 1.0 again.
  return charOf(static_cast<int>(nearestIndex((v + SPEED_NORM_FACTOR) / SPEED_STEP_L1, 60)));
}

double AudioCodec::decodeCharToSpeed(char ch) const {
  const int index = indexOf(ch);
  if (index < 0) {
    std::cerr << "audio_codec: " << 766 << " ***ERROR*** AudioCodec::decodeSpeedL1."
              << " Unsupported character [" << ch << "]\n";
    return ERROR_VALUE;
  }
  return index * SPEED_STEP_L1 - SPEED_NORM_FACTOR;
}

char AudioCodec::encodePercentageToChar(double rate) const {
  if (!(rate >= -1.0e-6 && rate <= 1.000001)) {
    std::cerr << "audio_codec:" << 205 << " ***ERROR*** illegal value range = " << rate << '\n';
    return '\0';
  }
  // A rate of 0.5 gives 36.5, which rounds to the even 36, the character "A", and decodes to 36 /
  // 73, about 0.493. The slack at both ends is absorbed by the limits 0 and 73.
  return charOf(static_cast<int>(nearestIndex((CHAR_SIZE - 1) * rate, CHAR_SIZE - 1)));
}

double AudioCodec::decodeCharToPercentage(char ch) const {
  const int index = indexOf(ch);
  if (index < 0) {
    std::cerr << "audio_codec: " << 245 << " ***ERROR*** AudioCodec::decodeCharToPercentage."
              << " Unsupported character [" << ch << "]\n";
    return ERROR_VALUE;
  }
  return static_cast<double>(index) / (CHAR_SIZE - 1);
}

std::string AudioCodec::encodeCoordToStr2(double value, double norm_factor) const {
  const double v = clampAbs(value, norm_factor);
  const double steps = (v + norm_factor) / COORD_STEP_L2;
  // A wider norm than two digits can hold (or a value that is not a number) is refused.
  if (!(steps > -0.5 && steps < static_cast<double>(CHAR_SIZE) * CHAR_SIZE)) {
    std::cerr << "audio_codec: " << 594 << " ***ERROR*** AudioCodec::encodeCoordToStr2."
              << " range over. value = " << value << " norm_factor = " << norm_factor << '\n';
    return std::string();
  }
  const std::int64_t i = static_cast<std::int64_t>(std::nearbyint(steps));
  // The check above sees the unrounded value: 5475.6 passes it but rounds to 5476 = 74 * 74, which
  // would need a third digit.
  if (i / CHAR_SIZE >= CHAR_SIZE) {
    std::cerr << "audio_codec: " << 594 << " ***ERROR*** AudioCodec::encodeCoordToStr2."
              << " range over. value = " << value << " norm_factor = " << norm_factor << '\n';
    return std::string();
  }
  std::string result;
  // With the x norm 57.5, the coordinate 0.0 is step 575 = 7 * 74 + 57 and becomes "V7", low digit
  // first. The largest step for x is 1150 and for y 780, well inside two digits.
  result += charOf(static_cast<int>(i % CHAR_SIZE));
  result += charOf(static_cast<int>((i / CHAR_SIZE) % CHAR_SIZE));
  return result;
}

double AudioCodec::decodeStr2ToCoord(char ch1, char ch2, double norm_factor) const {
  const int low = indexOf(ch1);
  if (low < 0) {
    std::cerr << "audio_codec: " << 636 << " ***ERROR*** AudioCodec::decodeStr2ToCoord()."
              << " Unsupported character [" << ch1 << "]\n";
    return ERROR_VALUE;
  }
  const int high = indexOf(ch2);
  if (high < 0) {
    std::cerr << "audio_codec: " << 647 << " ***ERROR*** AudioCodec::decodeStr2ToCoord()."
              << " Unsupported character [" << ch2 << "]\n";
    return ERROR_VALUE;
  }
  return (low + CHAR_SIZE * high) * COORD_STEP_L2 - norm_factor;
}

std::string AudioCodec::encodePosToStr4(const Vector2D& pos) const {
  std::string result = encodeCoordToStr2(pos.x, X_NORM_FACTOR);
  result += encodeCoordToStr2(pos.y, Y_NORM_FACTOR);
  // A refused coordinate adds nothing, so a length other than 4 reveals a failure of either one.
  if (result.length() != 4) {
    std::cerr << "AudioCodec::encodePosToStr4(). "
              << "Failed to encode (" << pos.x << ", " << pos.y << ")\n";
    return std::string();
  }
  return result;
}

Vector2D AudioCodec::decodeStr4ToPos(std::string_view msg) const {
  if (msg.length() < 4) {
    std::cerr << "AudioCodec::decodeStr4ToPos(). "
              << "message length is too short " << msg << '\n';
    return Vector2D::INVALIDATED;
  }
  const double x = decodeStr2ToCoord(msg[0], msg[1], X_NORM_FACTOR);
  // The exact comparison works because the decoder returns the constant itself, untouched by
  // arithmetic.
  if (x == ERROR_VALUE) {
    std::cerr << "AudioCodec::decodeStr4ToPos(). "
              << "Unexpected x value " << msg << '\n';
    return Vector2D::INVALIDATED;
  }
  const double y = decodeStr2ToCoord(msg[2], msg[3], Y_NORM_FACTOR);
  if (y == ERROR_VALUE) {
    return Vector2D::INVALIDATED;
  }
  return Vector2D(x, y);
}

// 18 bits: x in 9 bits over [-52, 52], y in 9 bits over [-34, 34].
std::int64_t AudioCodec::posToBit18(const Vector2D& pos) const {
  const std::int64_t xi = nearestIndex((clampAbs(pos.x, 52.0) + 52.0) * 511.0 / 104.0, 511);
  const std::int64_t yi = nearestIndex((clampAbs(pos.y, 34.0) + 34.0) * 511.0 / 68.0, 511);
  // The centre (0, 0) scales to 255.5 on both axes, rounds to 256 and packs to 256 * 512 + 256 =
  // 131328; it decodes to about (0.10, 0.07). Any 18-bit value is below 74^3 = 405224, so three
  // characters hold it.
  return xi * 512 + yi;
}

Vector2D AudioCodec::bit18ToPos(std::int64_t value) const {
  return Vector2D(((value / 512) % 512) * 104.0 / 511.0 - 52.0,
                  (value % 512) * 68.0 / 511.0 - 34.0);
}

// 19 bits: x in 10 bits over [-52.5, 52.5], y in 9 bits over [-34, 34].
std::int64_t AudioCodec::posToBit19(const Vector2D& pos) const {
  const std::int64_t xi = nearestIndex((clampAbs(pos.x, 52.5) + 52.5) * 1023.0 / 105.0, 1023);
  const std::int64_t yi = nearestIndex((clampAbs(pos.y, 34.0) + 34.0) * 511.0 / 68.0, 511);
  return xi * 512 + yi;
}

Vector2D AudioCodec::bit19ToPos(std::int64_t value) const {
  return Vector2D(((value / 512) % 1024) * 105.0 / 1023.0 - 52.5,
                  (value % 512) * 68.0 / 511.0 - 34.0);
}

// 31 bits: the 19-bit position, then each velocity component in 6 bits over [-m, m] with m the
// ball speed maximum.
std::int64_t AudioCodec::posVelToBit31(const Vector2D& pos, const Vector2D& vel) const {
  const double m = ballSpeedMax();
  const std::int64_t vxi = nearestIndex((clampAbs(vel.x, m) + m) * 63.0 / (2.0 * m), 63);
  const std::int64_t vyi = nearestIndex((clampAbs(vel.y, m) + m) * 63.0 / (2.0 * m), 63);
  // From the lowest bit up: vy in 6 bits, vx in 6, y in 9, x in 10. The factors 64, 4096 and
  // 2097152 in bit31ToPosVel are the starts of vx, y and x, and have to change together with this
  // line.
  return posToBit19(pos) * 4096 + vxi * 64 + vyi;
}

void AudioCodec::bit31ToPosVel(std::int64_t value, Vector2D* pos, Vector2D* vel) const {
  const double m = ballSpeedMax();
  if (pos) {
    *pos = Vector2D(((value / 2097152) % 1024) * 105.0 / 1023.0 - 52.5,
                    ((value / 4096) % 512) * 68.0 / 511.0 - 34.0);
  }
  if (vel) {
    *vel = Vector2D(((value / 64) % 64) * 2.0 * m / 63.0 - m, (value % 64) * 2.0 * m / 63.0 - m);
  }
}

bool AudioCodec::encodeInt64ToStr(std::int64_t value, int digits, std::string& out) const {
  if (value < 0) {
    std::cerr << "audio_codec:" << 140 << " ***ERROR*** AudioCodec::encodeInt64ToStr."
              << " Exception caught: negative value " << value << '\n';
    return false;
  }
  // With more than ten digits each non-negative 64-bit value fits, so the power, which would
  // overflow, is not computed.
  if (digits < 0 || (digits <= MAX_FITTING_DIGITS && value >= powerOf74(digits))) {
    std::cerr << "audio_codec:" << 119 << " ***ERROR*** AudioCodec::encodeInt64ToStr."
              << " Illegal value. \n";
    return false;
  }
  const std::size_t start = out.length();
  out.append(static_cast<std::size_t>(digits), '0');
  // Digits are filled from the back, and start protects the text already in out. 575 in three
  // digits becomes "07V", the opposite digit order to encodeCoordToStr2.
  for (std::size_t k = out.length(); k > start; --k) {
    out[k - 1] = charOf(static_cast<int>(value % CHAR_SIZE));
    value /= CHAR_SIZE;
  }
  return true;
}

bool AudioCodec::decodeStrToInt64(std::string_view msg, std::int64_t* value) const {
  if (msg.empty()) {
    return false;
  }
  // Collected in a local so that a failure midway leaves the caller's value alone. "07V" runs
  // through 0, 7 and 7 * 74 + 57 = 575.
  std::int64_t v = 0;
  for (const char c : msg) {
    const int index = indexOf(c);
    // A number wider than 64 bits cannot be a say message either.
    if (index < 0 || __builtin_mul_overflow(v, static_cast<std::int64_t>(CHAR_SIZE), &v) ||
        __builtin_add_overflow(v, static_cast<std::int64_t>(index), &v)) {
      std::cerr << "audio_codec: " << 174 << " ***ERROR*** AudioCodec::decodeStrToInt64."
                << " Unexpected communication message. [" << msg << "]\n";
      return false;
    }
  }
  *value = v;
  return true;
}

bool AudioCodec::encodePosToStr3(const Vector2D& pos, std::string& out) const {
  return encodeInt64ToStr(posToBit18(pos), 3, out);
}

bool AudioCodec::decodeStr3ToPos(std::string_view msg, Vector2D* pos) const {
  std::int64_t v = 0;
  if (msg.length() != 3 || !decodeStrToInt64(msg, &v)) {
    return false;
  }
  if (pos) {
    *pos = bit18ToPos(v);
  }
  return true;
}

bool AudioCodec::encodeUnumPosToStr4(int unum, const Vector2D& pos, std::string& out) const {
  if (unum < 1 || unum > 11) {
    return false;
  }
  // The number takes the low four bits below the 19-bit position; the resulting 23 bits stay under
  // 74^4 = 29986576.
  return encodeInt64ToStr(posToBit19(pos) * 16 + unum, 4, out);
}

bool AudioCodec::decodeStr4ToUnumPos(std::string_view msg, int* unum, Vector2D* pos) const {
  std::int64_t v = 0;
  if (msg.length() != 4 || !decodeStrToInt64(msg, &v)) {
    return false;
  }
  if (unum) {
    *unum = static_cast<int>(v % 16);
  }
  if (pos) {
    *pos = Vector2D(((v / 8192) % 1024) * 105.0 / 1023.0 - 52.5,
                    ((v / 16) % 512) * 68.0 / 511.0 - 34.0);
  }
  return true;
}

bool AudioCodec::encodePosVelToStr5(const Vector2D& pos, const Vector2D& vel,
                                    std::string& out) const {
  // 31 bits reach at most 2147483647, just below 74^5 = 2219006624, so five characters are enough
  // but leave no room for another bit.
  return encodeInt64ToStr(posVelToBit31(pos, vel), 5, out);
}

bool AudioCodec::decodeStr5ToPosVel(std::string_view msg, Vector2D* pos, Vector2D* vel) const {
  std::int64_t v = 0;
  if (msg.length() != 5 || !decodeStrToInt64(msg, &v)) {
    return false;
  }
  bit31ToPosVel(v, pos, vel);
  return true;
}

}  // namespace lumo
