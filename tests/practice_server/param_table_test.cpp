/*
 * Compares the parameter messages with recorded lines from real servers, byte for byte, and checks
 * how values are set and how such messages are split again. The recordings come from data files
 * whose line order the tests rely on. Overriding a value goes through a checked setter that
 * reports unknown names and unusable values.
 */
#include "tools/practice_server/param_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_data.h"
#include "tools/practice_server/player_types.h"

namespace practice {
namespace {

std::vector<std::string> readLines(const std::string& name) {
  return lumo_test::readDataLines("practice_server/" + name);
}

TEST(ParamTableTest, DefaultsReproduceTheRealProtocol14Messages) {
  const std::vector<std::string> real = readLines("params_v14.txt");
  ASSERT_EQ(real.size(), 20u);
  const ParamTable table;
  EXPECT_EQ(table.serverParamMessage(14.0), real[0]);
  EXPECT_EQ(table.playerParamMessage(14.0), real[1]);
  const std::vector<HeteroType> types = defaultTypes(18);
  ASSERT_EQ(types.size(), 18u);
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(types[i].message(14.0), real[2 + i]) << "type " << i;
  }
}

// The real servers of the older transcripts ran with a half of 3 seconds and their own seeds;
// with those two values the older forms must come out byte for byte.
TEST(ParamTableTest, OlderVersionsGetTheirOwnNameSetsAndForms) {
  struct Case {
    const char* file;
    double version;
    const char* seed;
  };
  const Case cases[] = {{"params_v13.txt", 13.0, "713"},
                        {"params_v8.txt", 8.0, "708"},
                        {"params_v7.txt", 7.0, "707"}};
  for (const Case& c : cases) {
    const std::vector<std::string> real = readLines(c.file);
    ASSERT_EQ(real.size(), 3u) << c.file;
    ParamTable table;
    std::string error;
    // Both values appear in the recorded text, so they must be set before a message is built.
    ASSERT_TRUE(table.set("half_time", "3", &error)) << error;
    ASSERT_TRUE(table.set("random_seed", c.seed, &error)) << error;
    EXPECT_EQ(table.serverParamMessage(c.version), real[0]) << c.file;
    EXPECT_EQ(table.playerParamMessage(c.version), real[1]) << c.file;
    // The default type is the same on every server.
    EXPECT_EQ(defaultTypes(1)[0].message(c.version), real[2]) << c.file;
  }
}

TEST(ParamTableTest, SetChecksNamesAndValues) {
  ParamTable table;
  std::string error;
  EXPECT_TRUE(table.set("subs_max", "5", &error));
  EXPECT_EQ(table.intValue("subs_max"), 5);
  EXPECT_TRUE(table.set("landmark_file", "/tmp/x.xml", &error));
  // Text values are written in quotes inside the message, unlike numbers.
  EXPECT_NE(table.serverParamMessage(14.0).find("(landmark_file \"/tmp/x.xml\")"),
            std::string::npos);
  EXPECT_FALSE(table.set("no_such_param", "1", &error));
  EXPECT_NE(error.find("no_such_param"), std::string::npos);
  EXPECT_FALSE(table.set("ball_decay", "fast", &error));
  // The quote and brackets in this value would end the quoted text early and break the message for
  // its reader, so it is refused.
  EXPECT_FALSE(table.set("landmark_file", "a\")(b", &error));
  // The refused "fast" left the earlier number in place. A text parameter read as a number gives
  // 0, as the next check shows.
  EXPECT_DOUBLE_EQ(table.value("ball_decay"), 0.94);
  EXPECT_EQ(table.value("landmark_file"), 0.0);
}

TEST(ParamTableTest, SplitNamedParamsReadsQuotedAndEmptyTexts) {
  std::string head;
  std::vector<std::pair<std::string, std::string>> pairs;
  // The bracket inside "x y)" belongs to the text and must not close the pair. Returned values
  // keep their quotes, so an empty text comes back as two quote characters.
  ASSERT_TRUE(splitNamedParams("(p (a 1)(b \"x y)\")(c \"\"))", &head, &pairs));
  EXPECT_EQ(head, "p");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[1].second, "\"x y)\"");
  EXPECT_EQ(pairs[2].second, "\"\"");
  // One closing bracket is missing here, and the opening one in the next case.
  EXPECT_FALSE(splitNamedParams("(p (a 1)(b 2)", &head, &pairs));
  EXPECT_FALSE(splitNamedParams("p (a 1))", &head, &pairs));
}

}  // namespace
}  // namespace practice
