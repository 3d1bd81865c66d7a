/*
 * Fixes the text format of AudioCodec from single characters up to packed positions and
 * velocities. Literal cases pin the exact characters and numbers, while round trips bound the loss
 * by about half a quantisation step. Failure cases run under stderrOf, so that both the returned
 * value and the report can be checked, or the absence of a report. Speed limits are read from
 * ServerParam, so those expectations scale with the configured ball speed.
 */
#include "lumo/audio/audio_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "lumo/params/server_param.h"
#include "tests/support/output_capture.h"

namespace {

using lumo::AudioCodec;
using lumo::Vector2D;

const AudioCodec& codec() { return AudioCodec::i(); }

// Runs f with the standard error stream captured and returns what was written.
using lumo_test::stderrOf;

TEST(AudioCodecTest, AlphabetIndicesAndCharactersAreInverse) {
  EXPECT_EQ(AudioCodec::CHAR_SIZE, 74);
  // The cases mark the borders of the blocks: digits from 0, small letters from 10, capitals from
  // 36, then the space and punctuation from 62 to 73.
  const struct {
    char ch;
    int index;
  } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'z', 35}, {'A', 36}, {'Z', 61},
               {' ', 62}, {'(', 63}, {')', 64}, {'?', 70}, {'<', 71}, {'_', 73}};
  for (const auto& c : cases) {
    EXPECT_EQ(codec().indexOf(c.ch), c.index) << "character [" << c.ch << "]";
  }
  // Going through all indices also proves that no two of them share a character.
  for (int i = 0; i < AudioCodec::CHAR_SIZE; ++i) {
    EXPECT_EQ(codec().indexOf(codec().charOf(i)), i) << "index " << i;
  }
  // The terminator has to be outside the alphabet, because charOf returns it for an index out of
  // range.
  for (const char outside : {',', '"', '\t', '\0', '@', '#'}) {
    EXPECT_EQ(codec().indexOf(outside), -1) << "character code " << int(outside);
  }
  EXPECT_EQ(codec().charOf(74), '\0');
  EXPECT_EQ(codec().charOf(-1), '\0');
}

TEST(AudioCodecTest, UniformNumbersInHexadecimalForm) {
  // Despite the name, the digits stop at B: 10 is A and 11 is B. Zero, C and small letters are
  // refused below.
  const std::string hex = "123456789AB";
  for (int unum = 1; unum <= 11; ++unum) {
    EXPECT_EQ(AudioCodec::unum2hex(unum), hex[unum - 1]) << "unum " << unum;
    EXPECT_EQ(AudioCodec::hex2unum(hex[unum - 1]), unum) << "unum " << unum;
  }
  for (const int unum : {0, 12, -1}) {
    EXPECT_EQ(AudioCodec::unum2hex(unum), '\0') << "unum " << unum;
  }
  for (const char ch : {'0', 'C', 'a', 'b', ' '}) {
    EXPECT_EQ(AudioCodec::hex2unum(ch), -1) << "character " << ch;
  }
}

TEST(AudioCodecTest, PercentageCharacters) {
  EXPECT_EQ(codec().decodeCharToPercentage('0'), 0.0);
  EXPECT_EQ(codec().decodeCharToPercentage('_'), 1.0);
  // 74 characters span 73 steps from 0 to 1, so index 10 stands for 10/73 and the last character
  // for exactly 1.
  EXPECT_DOUBLE_EQ(codec().decodeCharToPercentage('a'), 10.0 / 73.0);
  // Rounding noise just outside the range is taken as the limit; a real excess such as 1.01 is
  // refused in the next test.
  EXPECT_EQ(codec().encodePercentageToChar(1.0000005), '_');
  EXPECT_EQ(codec().encodePercentageToChar(-1.0e-7), '0');
  EXPECT_EQ(codec().encodePercentageToChar(0.5), codec().charOf(36));  // 36.5 to the even 36
  for (int i = 0; i < AudioCodec::CHAR_SIZE; ++i) {
    const char ch = codec().charOf(i);
    EXPECT_EQ(codec().encodePercentageToChar(codec().decodeCharToPercentage(ch)), ch)
        << "index " << i;
  }
}

TEST(AudioCodecTest, PercentageOutOfRangeIsReported) {
  // NaN fails every ordered comparison, so a check that merely looks for values below 0 or above 1
  // would let it through.
  for (const double rate : {1.01, -0.01, std::nan("")}) {
    char result = 'x';
    const std::string err = stderrOf([&] { result = codec().encodePercentageToChar(rate); });
    EXPECT_EQ(result, '\0') << "rate " << rate;
    // rfind from position 0 tests for a prefix, leaving the printed value open. The number in the
    // prefix is compared as text, so a change of the report must be repeated here.
    EXPECT_EQ(err.rfind("audio_codec:205 ***ERROR*** illegal value range = ", 0), 0u) << err;
  }
  double decoded = 0.0;
  const std::string err = stderrOf([&] { decoded = codec().decodeCharToPercentage(','); });
  EXPECT_EQ(decoded, AudioCodec::ERROR_VALUE);
  EXPECT_EQ(err,
            "audio_codec: 245 ***ERROR*** AudioCodec::decodeCharToPercentage. Unsupported "
            "character [,]\n");
}

TEST(AudioCodecTest, SpeedCharacters) {
  // The index is (speed + 3) * 10 after clamping to -3..3, so only the first 61 characters are
  // used and one step is 0.1.
  EXPECT_EQ(codec().encodeSpeedToChar(5.0), 'Y');  // clamped to 3, index 60
  EXPECT_EQ(codec().encodeSpeedToChar(-5.0), '0');
  EXPECT_EQ(codec().encodeSpeedToChar(0.0), 'u');  // index 30
  EXPECT_DOUBLE_EQ(codec().decodeCharToSpeed('Y'), 3.0);
  EXPECT_DOUBLE_EQ(codec().decodeCharToSpeed('0'), -3.0);
  for (int i = 0; i <= 60; ++i) {
    const char ch = codec().charOf(i);
    EXPECT_EQ(codec().encodeSpeedToChar(codec().decodeCharToSpeed(ch)), ch) << "index " << i;
  }
  double decoded = 0.0;
  const std::string err = stderrOf([&] { decoded = codec().decodeCharToSpeed('"'); });
  EXPECT_EQ(decoded, AudioCodec::ERROR_VALUE);
  EXPECT_NE(err.find("***ERROR*** AudioCodec::decodeSpeedL1. Unsupported character [\"]"),
            std::string::npos)
      << err;
}

TEST(AudioCodecTest, CoordinateInTwoCharactersLowDigitFirst) {
  // 57.5 + 57.5 in steps of 0.1 is 1150; digit 40 is E and digit 15 is f, and the low digit comes
  // first.
  EXPECT_EQ(codec().encodeCoordToStr2(57.5, 57.5), "Ef");  // 1150 = 40 + 74 * 15
  EXPECT_EQ(codec().encodeCoordToStr2(100.0, 57.5), "Ef");
  EXPECT_EQ(codec().encodeCoordToStr2(-57.5, 57.5), "00");
  // A single step shows the digit order: it changes the first character, while 74 steps carry into
  // the second.
  EXPECT_EQ(codec().encodeCoordToStr2(-57.4, 57.5), "10");
  EXPECT_EQ(codec().encodeCoordToStr2(-57.5 + 7.4, 57.5), "01");  // 74 steps
  EXPECT_DOUBLE_EQ(codec().decodeStr2ToCoord('E', 'f', 57.5), 57.5);

  // Both limits, zero and values between two steps: -20.04 lies 189.6 steps above -39, becomes 190
  // and comes back as -20.0. The extra 1e-9 allows for floating-point error.
  const double values[] = {-39.0, -20.04, -0.05, 0.0, 0.04, 12.345, 38.96, 39.0};
  for (const double v : values) {
    const std::string s = codec().encodeCoordToStr2(v, 39.0);
    ASSERT_EQ(s.length(), 2u) << "value " << v;
    EXPECT_NEAR(codec().decodeStr2ToCoord(s[0], s[1], 39.0), v, 0.05 + 1e-9) << "value " << v;
  }
}

TEST(AudioCodecTest, CoordinateErrorsAreReported) {
  std::string encoded = "x";
  std::string err = stderrOf([&] { encoded = codec().encodeCoordToStr2(300.0, 300.0); });
  // Two digits reach 74 * 74 - 1 = 5475.
  EXPECT_EQ(encoded, "");  // 6000 steps need a third digit
  EXPECT_NE(err.find("***ERROR*** AudioCodec::encodeCoordToStr2. range over. value = 300 "
                     "norm_factor = 300"),
            std::string::npos)
      << err;

  double decoded = 0.0;
  // The bad character stands first in the low digit and then in the high one, so each position is
  // checked by itself.
  err = stderrOf([&] { decoded = codec().decodeStr2ToCoord(',', '0', 57.5); });
  EXPECT_EQ(decoded, AudioCodec::ERROR_VALUE);
  EXPECT_NE(err.find("AudioCodec::decodeStr2ToCoord(). Unsupported character [,]"),
            std::string::npos)
      << err;
  err = stderrOf([&] { decoded = codec().decodeStr2ToCoord('0', '#', 57.5); });
  EXPECT_EQ(decoded, AudioCodec::ERROR_VALUE);
  EXPECT_NE(err.find("Unsupported character [#]"), std::string::npos) << err;
}

TEST(AudioCodecTest, PositionInFourCharacters) {
  const Vector2D positions[] = {{0.0, 0.0}, {-57.5, -39.0}, {57.5, 39.0}, {12.34, -7.77}};
  for (const Vector2D& p : positions) {
    const std::string s = codec().encodePosToStr4(p);
    ASSERT_EQ(s.length(), 4u) << p;
    const Vector2D q = codec().decodeStr4ToPos(s);
    EXPECT_NEAR(q.x, p.x, 0.05 + 1e-9) << p;
    EXPECT_NEAR(q.y, p.y, 0.05 + 1e-9) << p;
  }
  // Extra characters after the first four are not read.
  EXPECT_TRUE(codec().decodeStr4ToPos("Ef00xyz").isValid());

  // The texts fail at three successive points: the length, the x pair and the y pair.
  const struct {
    const char* text;
    const char* report;
  } failures[] = {
      {"Ef0", "AudioCodec::decodeStr4ToPos(). message length is too short Ef0"},
      {"E,00", "AudioCodec::decodeStr4ToPos(). Unexpected x value E,00"},
      {"Ef0,", "Unsupported character [,]"},
  };
  for (const auto& f : failures) {
    Vector2D result;
    const std::string err = stderrOf([&] { result = codec().decodeStr4ToPos(f.text); });
    EXPECT_FALSE(result.isValid()) << f.text;
    EXPECT_NE(err.find(f.report), std::string::npos) << f.text << ": " << err;
  }
}

TEST(AudioCodecTest, Bit18PackingRoundsHalvesToEvenAndClamps) {
  // (0 + 52) * 511 / 104 = 255.5 and (0 + 34) * 511 / 68 = 255.5 both go to 256.
  EXPECT_EQ(codec().posToBit18(Vector2D(0.0, 0.0)), 256 * 512 + 256);
  EXPECT_EQ(codec().posToBit18(Vector2D(60.0, 0.0)), codec().posToBit18(Vector2D(52.0, 0.0)));
  // Dividing by 512 drops the lower nine bits, which hold y, and leaves x at its largest value.
  EXPECT_EQ(codec().posToBit18(Vector2D(60.0, 0.0)) / 512, 511);
  EXPECT_EQ(codec().posToBit18(Vector2D(-60.0, -40.0)), 0);
  // Both halves are 511, and 511 * 512 + 511 sets all 18 bits.
  EXPECT_EQ(codec().posToBit18(Vector2D(52.0, 34.0)), (1 << 18) - 1);

  const Vector2D positions[] = {{-52.0, -34.0}, {52.0, 34.0}, {-10.3, 20.7}, {33.3, -0.1}};
  for (const Vector2D& p : positions) {
    const Vector2D q = codec().bit18ToPos(codec().posToBit18(p));
    // One step in x is 104/511, about 0.204, so rounding to the nearest may miss by half of that;
    // y has the finer step 68/511.
    EXPECT_NEAR(q.x, p.x, 104.0 / 511.0 / 2 + 1e-9) << p;
    EXPECT_NEAR(q.y, p.y, 68.0 / 511.0 / 2 + 1e-9) << p;
  }
}

TEST(AudioCodecTest, Bit19And31PackingsRoundTrip) {
  // Here x has ten bits and y nine: 1023 * 512 + 511 = 2^19 - 1.
  EXPECT_EQ(codec().posToBit19(Vector2D(52.5, 34.0)), (1 << 19) - 1);
  EXPECT_EQ(codec().posToBit19(Vector2D(-99.0, -99.0)), 0);
  const double m = lumo::ServerParam::instance().ballSpeedMax();
  // The 19 bits of the position and six for each velocity component make 31, so the upper corner
  // with full speed is 2^31 - 1.
  EXPECT_EQ(codec().posVelToBit31(Vector2D(52.5, 34.0), Vector2D(m, m)), 2147483647LL);
  EXPECT_EQ(codec().posVelToBit31(Vector2D(-52.5, -34.0), Vector2D(-9.0, -9.0)), 0);

  const struct {
    Vector2D pos;
    Vector2D vel;
  } cases[] = {
      {{0.0, 0.0}, {0.0, 0.0}}, {{-52.5, 34.0}, {m, -m}}, {{17.2, -30.9}, {0.4 * m, -0.77 * m}}};
  for (const auto& c : cases) {
    const Vector2D q = codec().bit19ToPos(codec().posToBit19(c.pos));
    EXPECT_NEAR(q.x, c.pos.x, 105.0 / 1023.0 / 2 + 1e-9) << c.pos;
    EXPECT_NEAR(q.y, c.pos.y, 68.0 / 511.0 / 2 + 1e-9) << c.pos;

    Vector2D pos;
    Vector2D vel;
    codec().bit31ToPosVel(codec().posVelToBit31(c.pos, c.vel), &pos, &vel);
    EXPECT_NEAR(pos.x, c.pos.x, 105.0 / 1023.0 / 2 + 1e-9) << c.pos;
    EXPECT_NEAR(pos.y, c.pos.y, 68.0 / 511.0 / 2 + 1e-9) << c.pos;
    // The 63 steps of a component span -m to m, so one step is 2m/63 and half of it m/63.
    EXPECT_NEAR(vel.x, c.vel.x, m / 63.0 + 1e-9) << c.vel;
    EXPECT_NEAR(vel.y, c.vel.y, m / 63.0 + 1e-9) << c.vel;
  }
}

TEST(AudioCodecTest, Base74Numbers) {
  std::int64_t v = -1;
  // Here the high digit comes first, unlike in the coordinate pairs: "10" is 1 * 74 + 0.
  ASSERT_TRUE(codec().decodeStrToInt64("10", &v));
  EXPECT_EQ(v, 74);
  ASSERT_TRUE(codec().decodeStrToInt64("___", &v));
  EXPECT_EQ(v, 74 * 74 * 74 - 1);

  std::string out = "ab";
  ASSERT_TRUE(codec().encodeInt64ToStr(73, 1, out));
  EXPECT_EQ(out, "ab_");  // appended behind what was there
  out.clear();
  // The digit count fixes the length, so a small value is padded with leading zeros.
  ASSERT_TRUE(codec().encodeInt64ToStr(74, 3, out));
  EXPECT_EQ(out, "010");

  // 405223 is 74^3 - 1 and 2219006623 is 74^5 - 1, the largest values for their lengths. Ten
  // digits are the most that fit a signed 64-bit number whatever the characters; zero in five
  // digits checks the padding.
  const struct {
    std::int64_t value;
    int digits;
  } cases[] = {{0, 1},
               {0, 5},
               {405223, 3},
               {123456789, 5},
               {2219006623LL, 5},
               {4923990397355877375LL, 10}};  // 74^10 - 1
  for (const auto& c : cases) {
    std::string s;
    ASSERT_TRUE(codec().encodeInt64ToStr(c.value, c.digits, s)) << c.value;
    EXPECT_EQ(s.length(), static_cast<std::size_t>(c.digits)) << c.value;
    std::int64_t back = -1;
    ASSERT_TRUE(codec().decodeStrToInt64(s, &back)) << s;
    EXPECT_EQ(back, c.value) << s;
  }
}

TEST(AudioCodecTest, Base74NumberFailures) {
  std::int64_t v = 5;
  // An empty text is refused without a report, while a foreign character is reported.
  std::string err = stderrOf([&] { EXPECT_FALSE(codec().decodeStrToInt64("", &v)); });
  EXPECT_EQ(err, "");
  err = stderrOf([&] { EXPECT_FALSE(codec().decodeStrToInt64("1,0", &v)); });
  EXPECT_NE(err.find("***ERROR*** AudioCodec::decodeStrToInt64. Unexpected communication "
                     "message. [1,0]"),
            std::string::npos)
      << err;
  // Eleven digits can exceed 64 bits.
  err = stderrOf([&] { EXPECT_FALSE(codec().decodeStrToInt64("___________", &v)); });
  EXPECT_NE(err.find("Unexpected communication message. [___________]"), std::string::npos) << err;
  EXPECT_EQ(v, 5);  // untouched by the failures

  std::string out = "keep";
  // 74 is the smallest value that needs two digits, so one digit must be refused rather than cut.
  err = stderrOf([&] { EXPECT_FALSE(codec().encodeInt64ToStr(74, 1, out)); });
  EXPECT_NE(err.find("***ERROR*** AudioCodec::encodeInt64ToStr. Illegal value. "),
            std::string::npos)
      << err;
  err = stderrOf([&] { EXPECT_FALSE(codec().encodeInt64ToStr(-1, 3, out)); });
  EXPECT_NE(err.find("***ERROR*** AudioCodec::encodeInt64ToStr. Exception caught: "),
            std::string::npos)
      << err;
  // Since encoding appends, a failure must not leave some of its digits behind the existing text.
  EXPECT_EQ(out, "keep");
}

TEST(AudioCodecTest, FixedLengthForms) {
  const Vector2D p(-20.25, 13.5);
  const double m = lumo::ServerParam::instance().ballSpeedMax();
  const Vector2D w(0.5 * m, -0.25 * m);

  std::string s3;
  ASSERT_TRUE(codec().encodePosToStr3(p, s3));
  ASSERT_EQ(s3.length(), 3u);
  Vector2D q;
  ASSERT_TRUE(codec().decodeStr3ToPos(s3, &q));
  // The bounds lie just above half a step of the 18-bit form, about 0.102 in x and 0.067 in y.
  EXPECT_NEAR(q.x, p.x, 0.11);
  EXPECT_NEAR(q.y, p.y, 0.07);

  std::string s4;
  ASSERT_TRUE(codec().encodeUnumPosToStr4(11, p, s4));
  ASSERT_EQ(s4.length(), 4u);
  int unum = 0;
  ASSERT_TRUE(codec().decodeStr4ToUnumPos(s4, &unum, &q));
  EXPECT_EQ(unum, 11);
  // The x bound is tighter than for three characters: half a step of 105/1023 is about 0.051.
  EXPECT_NEAR(q.x, p.x, 0.06);
  EXPECT_NEAR(q.y, p.y, 0.07);
  // Both outputs may be null, which lets a caller ask just whether the text decodes.
  ASSERT_TRUE(codec().decodeStr4ToUnumPos(s4, nullptr, nullptr));

  std::string s5;
  // Five characters hold 74^5 = 2219006624 values, slightly more than the 2^31 of a packed
  // position and velocity.
  ASSERT_TRUE(codec().encodePosVelToStr5(p, w, s5));
  ASSERT_EQ(s5.length(), 5u);
  Vector2D vel;
  ASSERT_TRUE(codec().decodeStr5ToPosVel(s5, &q, &vel));
  EXPECT_NEAR(q.x, p.x, 0.06);
  EXPECT_NEAR(q.y, p.y, 0.07);
  EXPECT_NEAR(vel.x, w.x, m / 63.0);
  EXPECT_NEAR(vel.y, w.y, m / 63.0);

  for (const int bad : {0, 12, -3}) {
    std::string out;
    EXPECT_FALSE(codec().encodeUnumPosToStr4(bad, p, out)) << bad;
    EXPECT_EQ(out, "") << bad;
  }
}

TEST(AudioCodecTest, FixedLengthDecodersRefuseOtherLengthsSilently) {
  Vector2D pos(1.0, 2.0);
  Vector2D vel(3.0, 4.0);
  int unum = 7;
  // The digits are all valid characters, so the length is the sole reason to refuse: each decoder
  // gets one text too short and one too long. One capture spans all six calls, so a report from
  // any of them would fail the test.
  const std::string err = stderrOf([&] {
    EXPECT_FALSE(codec().decodeStr3ToPos("00", &pos));
    EXPECT_FALSE(codec().decodeStr3ToPos("0000", &pos));
    EXPECT_FALSE(codec().decodeStr4ToUnumPos("00000", &unum, &pos));
    EXPECT_FALSE(codec().decodeStr4ToUnumPos("000", &unum, &pos));
    EXPECT_FALSE(codec().decodeStr5ToPosVel("0000", &pos, &vel));
    EXPECT_FALSE(codec().decodeStr5ToPosVel("000000", &pos, &vel));
  });
  EXPECT_EQ(err, "");
  // The outputs still hold their starting values, so a refused text does not overwrite what the
  // caller knew before.
  EXPECT_EQ(pos.x, 1.0);
  EXPECT_EQ(vel.y, 4.0);
  EXPECT_EQ(unum, 7);
}

}  // namespace
