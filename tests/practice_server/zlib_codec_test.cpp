#include "tools/practice_server/zlib_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/test_data.h"

namespace practice {
namespace {

std::string readFile(const std::string& name) {
  return lumo_test::readWholeFile(lumo_test::dataPath("practice_server/" + name));
}

// Datagrams captured from the real server: our compression gives the same bytes, and our
// decompression gives back the text with its zero byte.
TEST(ZlibCodecTest, MatchesTheRealServersDatagramsAtEveryLevel) {
  struct Case {
    const char* name;
    int level;
    const char* header;
  };
  const Case cases[] = {{"01_see_global_level3", 3, "\x78\x5e"},
                        {"13_see_global_level0", 0, "\x78\x01"},
                        {"18_see_global_level9", 9, "\x78\xda"}};
  for (const Case& c : cases) {
    const std::string wire = readFile(std::string(c.name) + ".bin");
    const std::string text = readFile(std::string(c.name) + ".txt");
    ASSERT_FALSE(wire.empty()) << c.name;
    EXPECT_EQ(wire.substr(0, 2), c.header) << c.name;
    // A synchronising flush ends the stream, with no final block.
    EXPECT_EQ(wire.substr(wire.size() - 4), std::string("\0\0\xff\xff", 4)) << c.name;
    std::string out;
    ASSERT_TRUE(deflateMessage(text, c.level, &out)) << c.name;
    EXPECT_EQ(out, wire) << c.name;
    ASSERT_TRUE(inflateMessage(wire, &out)) << c.name;
    EXPECT_EQ(out, text) << c.name;
  }
}

TEST(ZlibCodecTest, EachMessageIsAnIndependentStream) {
  std::string a;
  std::string b;
  ASSERT_TRUE(deflateMessage(std::string("(think)", 8), 6, &a));
  ASSERT_TRUE(deflateMessage(std::string("(ok say)", 9), 6, &b));
  std::string out;
  ASSERT_TRUE(inflateMessage(b, &out));
  EXPECT_EQ(out, std::string("(ok say)", 9));
  ASSERT_TRUE(inflateMessage(a, &out));
  EXPECT_EQ(out, std::string("(think)", 8));
}

TEST(ZlibCodecTest, RefusesPlainTextBrokenStreamsAndBombs) {
  std::string out;
  EXPECT_FALSE(inflateMessage(std::string("(done)", 7), &out));
  EXPECT_FALSE(inflateMessage("", &out));
  std::string z;
  ASSERT_TRUE(deflateMessage(std::string(1000, 'x'), 9, &z));
  z[0] = '\x77';  // not a zlib header any more
  EXPECT_FALSE(inflateMessage(z, &out));

  const std::string bomb = makeDeflateBomb(4u << 20, 9);
  EXPECT_LT(bomb.size(), 8192u);  // fits one datagram
  EXPECT_FALSE(inflateMessage(bomb, &out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(inflateMessage(bomb, &out, 8u << 20));
  EXPECT_EQ(out.size(), 4u << 20);
}

}  // namespace
}  // namespace practice
