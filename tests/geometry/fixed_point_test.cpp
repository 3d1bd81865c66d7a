/*
 * Checks the conversion of doubles to fixed-point integers in network byte order and back, with 16
 * fraction bits in the 32-bit form and 4 in the 16-bit form. The tables compare raw bytes, and the
 * last test goes both ways.
 */
#include "lumo/geometry/fixed_point.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

std::array<unsigned char, 4> bytesOf(std::int32_t v) {
  std::array<unsigned char, 4> b{};
  // Copies the bytes in memory order, so the expected tables hold on hosts of either byte order.
  std::memcpy(b.data(), &v, 4);
  return b;
}

std::array<unsigned char, 2> bytesOf(std::int16_t v) {
  std::array<unsigned char, 2> b{};
  std::memcpy(b.data(), &v, 2);
  return b;
}

TEST(FixedPointTest, ThirtyTwoBitValuesAreBigEndianTimes65536) {
  // 0.3 * 65536 = 19660.8 is rounded to 19661, which is 0x4ccd. Values too large for the type stop
  // at its limits instead of wrapping, and NaN becomes 0.
  const struct {
    double v;
    std::array<unsigned char, 4> bytes;
  } cases[] = {
      {0.0, {0x00, 0x00, 0x00, 0x00}},          {1.0, {0x00, 0x01, 0x00, 0x00}},
      {-1.0, {0xff, 0xff, 0x00, 0x00}},         {1.5, {0x00, 0x01, 0x80, 0x00}},
      {0.3, {0x00, 0x00, 0x4c, 0xcd}},          {300.25, {0x01, 0x2c, 0x40, 0x00}},
      {1e10, {0x7f, 0xff, 0xff, 0xff}},         {-1e10, {0x80, 0x00, 0x00, 0x00}},
      {std::nan(""), {0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bytesOf(lumo::toFixed32Net(c.v)), c.bytes) << "v=" << c.v;
  }
}

TEST(FixedPointTest, SixteenBitValuesAreBigEndianTimes16) {
  // 0.03125 * 16 is exactly 0.5 and is rounded up to 1.
  const struct {
    double v;
    std::array<unsigned char, 2> bytes;
  } cases[] = {
      {0.0, {0x00, 0x00}},    {1.0, {0x00, 0x10}},     {-1.0, {0xff, 0xf0}},
      {2.53, {0x00, 0x28}},   {-2.53, {0xff, 0xd8}},   {0.03125, {0x00, 0x01}},
      {3000.0, {0x7f, 0xff}}, {-3000.0, {0x80, 0x00}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bytesOf(lumo::toFixed16Net(c.v)), c.bytes) << "v=" << c.v;
  }
}

TEST(FixedPointTest, RoundTripsWithinOneStep) {
  for (double v : {0.0, 1.0, -1.0, 0.3, -0.3, 12.345678, -52.5, 107.3, 1.0e-6}) {
    // Rounding to the nearest step is off by at most half a step.
    EXPECT_NEAR(lumo::fromFixed32Net(lumo::toFixed32Net(v)), v, 0.5 / 65536.0) << v;
    EXPECT_NEAR(lumo::fromFixed16Net(lumo::toFixed16Net(v)), v, 0.5 / 16.0) << v;
  }
  // -52.5 is a whole number of steps in both formats, so nothing is lost.
  EXPECT_EQ(lumo::fromFixed32Net(lumo::toFixed32Net(-52.5)), -52.5);
  EXPECT_EQ(lumo::fromFixed16Net(lumo::toFixed16Net(-52.5)), -52.5);
}

}  // namespace
