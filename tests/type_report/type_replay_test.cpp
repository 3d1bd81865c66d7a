#include "tools/type_report/type_replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using type_report::ChangeOutcome;
using type_report::GameFiles;
using type_report::GameOutcome;

// Every recorded and live game of the test data.
const std::vector<GameFiles> GAMES = type_report::dataGames(LUMO_TEST_DATA_DIR);

GameOutcome replay(const GameFiles& g, bool motion_on) {
  return type_report::replayInChild(g.name, g.log, g.version, g.truth, motion_on);
}

std::string describe(const GameOutcome& g) {
  std::ostringstream os;
  for (const ChangeOutcome& c : g.changes) {
    os << g.name << " opponent " << c.unum << " notice " << c.notice_cycle << " truth " << c.truth
       << " old " << c.type[0] << "@" << c.determined[0] << " new " << c.type[1] << "@"
       << c.determined[1] << "\n";
  }
  return os.str();
}

// Over every game, with the motion analysis off and on: no determination of either analysis
// names a type the player did not have, the two never name different types for one change, and
// the model never holds a wrong type for an opponent (the views racing a change aside).
TEST(TypeReplayTest, AnalysesAreNeverWrongAndNeverDisagreeOnAnyGame) {
  for (const GameFiles& g : GAMES) {
    for (const bool motion_on : {false, true}) {
      const GameOutcome out = replay(g, motion_on);
      ASSERT_TRUE(out.ok) << g.name;
      EXPECT_EQ(0, out.wrong_views) << g.name << " motion " << motion_on;
      for (const ChangeOutcome& c : out.changes) {
        for (int a = 0; a < 2; ++a) {
          if (c.determined[a] >= 0) {
            EXPECT_EQ(c.truth, c.type[a]) << "analysis " << a << "\n" << describe(out);
          }
        }
        if (c.determined[0] >= 0 && c.determined[1] >= 0) {
          EXPECT_EQ(c.type[0], c.type[1]) << describe(out);
        }
        if (!motion_on) {
          EXPECT_EQ(-1, c.determined[1]) << "the motion analysis is off\n" << describe(out);
        }
      }
    }
  }
}

// The live match where the analyzer alone named opponent 11 type 13 (truth 12, a collision with
// one of our players the referee then took away from the ball taken for the player's own
// acceleration) and, from that, opponent 3 type 0: both are now right with either setting, and
// the motion analysis pins them within a few cycles of play.
TEST(TypeReplayTest, LiveMatchOfTheWrongTypesIsDeterminedRight) {
  const GameFiles& g = GAMES[10];
  for (const bool motion_on : {false, true}) {
    const GameOutcome out = replay(g, motion_on);
    ASSERT_TRUE(out.ok);
    int checked = 0;
    for (const ChangeOutcome& c : out.changes) {
      if (c.notice_cycle == 196 && c.unum == 11) {
        EXPECT_EQ(12, c.truth);
        ++checked;
      }
      if (c.notice_cycle == 300 && c.unum == 3) {
        EXPECT_EQ(13, c.truth);
        if (motion_on) {
          EXPECT_EQ(13, c.type[1]) << describe(out);
          EXPECT_LE(c.determined[1] - c.resumed, 10) << describe(out);
        }
        ++checked;
      }
      const int a = motion_on ? 1 : 0;
      if (c.determined[a] >= 0) {
        EXPECT_EQ(c.truth, c.type[a]) << describe(out);
      }
    }
    EXPECT_EQ(2, checked) << describe(out);
  }
}

// With the motion analysis on, every change of every game is pinned, soon after play resumed
// (the median within 3 cycles, none later than 30), except one of game14 right: its goalie,
// which makes no step of play long enough to use.
TEST(TypeReplayTest, MotionAnalysisPinsAlmostEveryChangeWithinThirtyCycles) {
  int changes = 0;
  std::vector<long> latencies;
  for (const GameFiles& g : GAMES) {
    const GameOutcome out = replay(g, true);
    for (const ChangeOutcome& c : out.changes) {
      if (c.superseded) {
        continue;
      }
      ++changes;
      if (c.determined[1] >= 0) {
        latencies.push_back(std::max(0L, c.determined[1] - c.resumed));
        EXPECT_LE(c.determined[1] - c.resumed, 30) << describe(out);
      } else {
        // Left open only for want of a step to read.
        EXPECT_EQ(0, c.steps_read) << describe(out);
      }
    }
  }
  const int determined = static_cast<int>(latencies.size());
  EXPECT_GE(determined * 100, changes * 95) << determined << " of " << changes;
  ASSERT_FALSE(latencies.empty());
  std::sort(latencies.begin(), latencies.end());
  EXPECT_LE(latencies[(latencies.size() - 1) / 2], 3);
}

// The team coach, replaying every game offline with the motion analysis off and on, never
// announces a type a player did not have (announcements racing a change aside), and does
// announce; a truth that differs from every player's type makes every named type wrong, so
// the check does look at them.
TEST(TypeReplayTest, TeamCoachNeverAnnouncesAWrongType) {
  const std::string coach = std::string(LUMO_BINARY_DIR) + "/korvel_coach";
  int claims = 0;
  for (const GameFiles& g : GAMES) {
    const std::unique_ptr<type_report::TypeTruth> truth = type_report::readTruth(g.truth);
    ASSERT_TRUE(truth) << g.name;
    for (const bool motion_on : {false, true}) {
      const type_report::AnnouncementOutcome a =
          type_report::announcedByCoach(coach, g.log, g.version, *truth, motion_on);
      ASSERT_TRUE(a.ok) << g.name;
      EXPECT_EQ(0, a.wrong) << g.name << " motion " << motion_on << "\n"
                            << (a.wrong_detail.empty() ? "" : a.wrong_detail.front());
      claims += a.claims;
    }
  }
  EXPECT_GT(claims, 0);

  // Every type one more than it was.
  class ShiftedTruth : public type_report::TypeTruth {
   public:
    explicit ShiftedTruth(const type_report::TypeTruth& t) : M_truth(t) {}
    int typeAt(char side, int unum, long cycle) const override {
      const int type = M_truth.typeAt(side, unum, cycle);
      return type < 0 ? type : type + 1;
    }
    std::string teamName(char side) const override { return M_truth.teamName(side); }

   private:
    const type_report::TypeTruth& M_truth;
  };
  const std::unique_ptr<type_report::TypeTruth> truth = type_report::readTruth(GAMES[0].truth);
  ASSERT_TRUE(truth);
  const ShiftedTruth shifted(*truth);
  const type_report::AnnouncementOutcome a =
      type_report::announcedByCoach(coach, GAMES[0].log, GAMES[0].version, shifted, true);
  ASSERT_TRUE(a.ok);
  EXPECT_GT(a.claims, 0);
  EXPECT_EQ(a.claims, a.wrong);
}

// The game with the notice of opponent 7's change at cycle 104 (to type 16, from 4) taken out of
// the coach's log, as if its datagram had been lost: the coach goes on believing 4 until the
// player's motion rules it out, withdraws it, and its next announcement names -1 or 16 for
// the player; only the announcements of the few cycles before the withdrawal named 4.
TEST(TypeReplayTest, AnnouncementsAfterAChangeNeverHeardOfTurnRight) {
  const std::string coach = std::string(LUMO_BINARY_DIR) + "/korvel_coach";
  const GameFiles& game = GAMES[0];
  ASSERT_EQ("game14 left", game.name);
  char dir_template[] = "/tmp/type_replay_test_XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(dir_template));
  const std::string log = std::string(dir_template) + "/lost_notice.ocl";
  {
    std::ifstream in(game.log);
    std::ofstream out(log);
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) {
      if (++n != 441) {
        out << line << '\n';
      } else {
        ASSERT_EQ("(change_player_type 7)", line);
      }
    }
  }
  const std::unique_ptr<type_report::TypeTruth> truth = type_report::readTruth(game.truth);
  ASSERT_TRUE(truth);
  ASSERT_EQ(16, truth->typeAt('r', 7, 110));
  const type_report::AnnouncementOutcome a =
      type_report::announcedByCoach(coach, log, game.version, *truth, true);
  std::remove(log.c_str());
  ::rmdir(dir_template);
  ASSERT_TRUE(a.ok);
  long last_wrong = -1;
  for (const std::string& line : a.wrong_detail) {
    long cycle = -1;
    ASSERT_NE(std::string::npos, line.find("(7 4)")) << line;
    ASSERT_EQ(1, std::sscanf(line.c_str() + line.find(" coach: [") + 9, "%ld", &cycle)) << line;
    EXPECT_LE(cycle, 104 + 10) << line;
    last_wrong = std::max(last_wrong, cycle);
  }
  bool told = false;
  for (const std::string& line : a.lines) {
    long cycle = -1;
    std::sscanf(line.c_str() + line.find(" coach: [") + 9, "%ld", &cycle);
    if (cycle > std::max(104L, last_wrong) && cycle < 300 && !told) {
      told = true;
      EXPECT_TRUE(line.find("(7 -1)") != std::string::npos ||
                  line.find("(7 16)") != std::string::npos)
          << line;
    }
  }
  EXPECT_TRUE(told);
}

}  // namespace
