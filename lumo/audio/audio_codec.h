// The character codec of the players' say messages.
//
// Numbers, positions and velocities are written with the 74 characters of CHAR_SET, in three
// families: one character for a bounded value (a percentage or a speed), two characters per
// coordinate, and fixed-length base-74 numbers carrying several quantities packed into one
// integer. There is one process-wide instance, created on first use by i(); it is never changed
// afterwards, so every operation is const. Single-threaded.
//
// Failures are reported with one line on the standard error stream; decoders then return
// ERROR_VALUE, an invalid position or false, encoders an empty result or false.
#ifndef LUMO_AUDIO_AUDIO_CODEC_H
#define LUMO_AUDIO_AUDIO_CODEC_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "lumo/geometry/vector_2d.h"

namespace lumo {

class AudioCodec {
 public:
  // The say alphabet: digits, lower-case letters, upper-case letters, then " ().+-*/?<>_".
  static const char CHAR_SET[];
  static constexpr int CHAR_SIZE = 74;
  // Returned by the single-value decoders on failure.
  static const double ERROR_VALUE;
  static constexpr double X_NORM_FACTOR = 57.5;
  static constexpr double Y_NORM_FACTOR = 39.0;
  static constexpr double SPEED_NORM_FACTOR = 3.0;
  static constexpr double COORD_STEP_L2 = 0.1;
  static constexpr double SPEED_STEP_L1 = 0.1;

  // The process-wide codec.
  static const AudioCodec& i();

  AudioCodec(const AudioCodec&) = delete;
  AudioCodec& operator=(const AudioCodec&) = delete;

  // Index of c in the alphabet, or -1 when c is not in it.
  int indexOf(char c) const;
  // Character of index i (0 to 73), or the character code 0 for any other index.
  char charOf(int i) const;

  // "1".."9", "A", "B" for 1..11; the character code 0 for any other number.
  static char unum2hex(int unum);
  // 1..11 for "1".."9", "A", "B"; -1 for any other character.
  static int hex2unum(char hex);

  // One character per value.
  char encodeSpeedToChar(double speed) const;
  double decodeCharToSpeed(char ch) const;
  // rate must lie in [0, 1] (with 1.0e-6 of slack); otherwise the character code 0.
  char encodePercentageToChar(double rate) const;
  double decodeCharToPercentage(char ch) const;

  // Two characters per coordinate, the low base-74 digit first.
  std::string encodeCoordToStr2(double value, double norm_factor) const;
  double decodeStr2ToCoord(char ch1, char ch2, double norm_factor) const;
  std::string encodePosToStr4(const Vector2D& pos) const;
  // Needs at least 4 characters; Vector2D::INVALIDATED on failure.
  Vector2D decodeStr4ToPos(std::string_view msg) const;

  // Bit packings of positions and velocities (see the .cpp for the layouts).
  std::int64_t posToBit18(const Vector2D& pos) const;
  Vector2D bit18ToPos(std::int64_t value) const;
  std::int64_t posToBit19(const Vector2D& pos) const;
  Vector2D bit19ToPos(std::int64_t value) const;
  std::int64_t posVelToBit31(const Vector2D& pos, const Vector2D& vel) const;
  void bit31ToPosVel(std::int64_t value, Vector2D* pos, Vector2D* vel) const;

  // Appends value as exactly digits base-74 characters, most significant first. value must lie
  // in [0, 74^digits); otherwise false and nothing appended.
  [[nodiscard]] bool encodeInt64ToStr(std::int64_t value, int digits, std::string& out) const;
  // Reads msg as one base-74 number. False for an empty text (silently), a character outside the
  // alphabet or a number too large for 64 bits (reported); value is written only on success.
  [[nodiscard]] bool decodeStrToInt64(std::string_view msg, std::int64_t* value) const;

  // Fixed-length forms. The decoders return false without a report when the length differs, and
  // write their outputs only on success (and only those that are given).
  [[nodiscard]] bool encodePosToStr3(const Vector2D& pos, std::string& out) const;
  [[nodiscard]] bool decodeStr3ToPos(std::string_view msg, Vector2D* pos) const;
  [[nodiscard]] bool encodeUnumPosToStr4(int unum, const Vector2D& pos, std::string& out) const;
  [[nodiscard]] bool decodeStr4ToUnumPos(std::string_view msg, int* unum, Vector2D* pos) const;
  [[nodiscard]] bool encodePosVelToStr5(const Vector2D& pos, const Vector2D& vel,
                                        std::string& out) const;
  [[nodiscard]] bool decodeStr5ToPosVel(std::string_view msg, Vector2D* pos, Vector2D* vel) const;

 private:
  AudioCodec();

  std::map<char, int> M_index_of;
  std::string M_chars;
};

}  // namespace lumo

#endif
