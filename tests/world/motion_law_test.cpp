#include "lumo/world/motion_law.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using lumo::DecayCheck;
using lumo::DecayTable;
using lumo::Vector2D;

// A number as the server prints it in a view: six significant digits.
double printed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%g", v);
  return std::stod(buf);
}

TEST(MotionLawTest, HalfUnitIsThatOfTheSixthSignificantDigit) {
  struct Case {
    double v;
    double half_unit;
  };
  const Case cases[] = {
      {0.0, 0.0},     {1.0, 5e-6},        {-1.0, 5e-6},  {0.999999, 5e-7},    {9.99999, 5e-6},
      {10.0, 5e-5},   {-49.8289, 5e-5},   {0.001, 5e-9}, {0.00099999, 5e-10}, {123456.0, 5e-1},
      {1e-40, 5e-36}, {6.65e-101, 5e-36}, {3e35, 5e24},  {0.000261048, 5e-10}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.half_unit, lumo::printedHalfUnit(c.v), c.half_unit * 1e-12) << c.v;
  }
  // Against the decimal logarithm over every magnitude the view prints.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> exponent(-29.0, 29.0);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::pow(10.0, exponent(rng));
    const double expected = 0.5 * std::pow(10.0, std::floor(std::log10(v))) * 1e-5;
    ASSERT_NEAR(expected, lumo::printedHalfUnit(v), expected * 1e-9) << v;
  }
}

TEST(MotionLawTest, PrintedStepFitsItsDecayAndNoDecayBeyondThePrecision) {
  struct Case {
    Vector2D from, move;
    double decay;
  };
  const Case cases[] = {
      {{10.1234, -5.4321}, {0.612345, -0.2111}, 0.4},
      {{-49.2, -0.7}, {-0.375598, 0.26021}, 0.4},
      {{0.0, 33.0}, {1.05, 0.0}, 0.314654},
      {{-20.5, 7.25}, {0.0, -0.2}, 0.475102},
  };
  for (const Case& c : cases) {
    const Vector2D prev(printed(c.from.x), printed(c.from.y));
    const Vector2D pos(printed(c.from.x + c.move.x), printed(c.from.y + c.move.y));
    const Vector2D vel(printed(c.move.x * c.decay), printed(c.move.y * c.decay));
    const DecayCheck check(prev, pos, vel);
    EXPECT_TRUE(check.fits(c.decay)) << c.decay;
    // A step of about a metre printed with six digits pins the decay to a few 1e-4.
    EXPECT_LT(check.high() - check.low(), 2e-3) << c.decay;
    EXPECT_FALSE(check.fits(c.decay + 0.002)) << c.decay;
    EXPECT_FALSE(check.fits(c.decay - 0.002)) << c.decay;
  }
  // A pushed player shows a velocity against its displacement: no positive decay fits, and
  // one whose two components disagree fits none at all.
  const DecayCheck pushed(Vector2D(0, 0), Vector2D(0.5, 0), Vector2D(-0.02, 0));
  EXPECT_LT(pushed.high(), 0.0);
  const DecayCheck bent(Vector2D(0, 0), Vector2D(0.5, 0.5), Vector2D(0.2, 0.15));
  EXPECT_GT(bent.low(), bent.high());
  // A player standing still fits every decay.
  const DecayCheck still(Vector2D(3, 4), Vector2D(3, 4), Vector2D(0, 0));
  EXPECT_TRUE(still.fits(0.3) && still.fits(0.5));
}

TEST(MotionLawTest, DecayTableFindsExactlyTheTypesWithinTheInterval) {
  const std::vector<double> decays = {0.4,      0.441032, 0.375072, 0.440913, 0.439151, 0.366095,
                                      0.396917, 0.314654, 0.314515, 0.375437, 0.360996, 0.475102};
  DecayTable table;
  EXPECT_TRUE(table.empty());
  for (std::size_t id = 0; id < decays.size(); ++id) {
    table.add(static_cast<int>(id), decays[id]);
  }
  table.add(64, 0.4);  // beyond the mask: left out
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> from(0.3, 0.5);
  std::uniform_real_distribution<double> length(0.0005, 1.0);
  for (int i = 0; i < 2000; ++i) {
    // Steps along x around a random decay; the shorter, the wider their interval.
    const double d = from(rng);
    const double l = printed(length(rng));
    const DecayCheck check(Vector2D(0, 0), Vector2D(l, 0), Vector2D(printed(d * l), 0));
    DecayTable::TypeMask expected = 0;
    for (std::size_t id = 0; id < decays.size(); ++id) {
      if (check.fits(decays[id])) {
        expected |= DecayTable::TypeMask(1) << id;
      }
    }
    ASSERT_EQ(expected, table.fitting(check)) << d << " " << l;
  }
  // Types 7 and 8 lie 1.4e-4 apart: one printed metre tells them apart.
  const DecayCheck seven(Vector2D(0, 0), Vector2D(1, 0), Vector2D(0.314654, 0));
  EXPECT_EQ(DecayTable::TypeMask(1) << 7, table.fitting(seven));
}

}  // namespace
