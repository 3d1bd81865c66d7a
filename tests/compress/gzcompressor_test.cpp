/*
 * Tests the zlib codecs that pack and unpack single messages, using separate zlib helpers as a
 * second opinion so that matching mistakes in both classes cannot cancel out. Each message is a
 * complete stream of its own, while a codec object and its output area are reused from message to
 * message. The tests therefore look at the bytes as well as at the state left behind: the size of
 * the area, the level in use, and whether a decompressor still works after refusing a message.
 */
#include "lumo/compress/gzcompressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/loopback_udp.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_data.h"

namespace {

using lumo::GZCompressor;
using lumo::GZDecompressor;

using lumo_test::readWholeFile;

// The message text with its terminating zero byte, as the client sends it.
std::string withZero(const std::string& text) { return text + std::string(1, '\0'); }

// The codec comes by reference because its output area must carry over between calls. The result
// code is dropped here; callers judge the bytes. Passing the length explicitly keeps zero bytes
// inside the message.
std::string compress(GZCompressor& codec, const std::string& bytes) {
  std::string out;
  codec.compress(bytes.data(), static_cast<int>(bytes.size()), out);
  return out;
}

std::string decompress(GZDecompressor& codec, const std::string& bytes) {
  std::string out;
  codec.decompress(bytes.data(), static_cast<int>(bytes.size()), out);
  return out;
}

// Shows the two bytes of the zlib header, for example 0x78 0x9c as "789c". The cast to unsigned
// matters, since a negative char would give a negative index into `digits`. Input shorter than two
// bytes gives a shorter string.
std::string hexHeader(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < std::min<std::size_t>(2, bytes.size()); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    hex += digits[c >> 4];
    hex += digits[c & 0xf];
  }
  return hex;
}

// The standard fixes the output of mt19937, so one seed gives the same bytes everywhere. Such
// noise hardly compresses, which makes it fit for forcing large output.
std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(gen() & 0xff);
  }
  return bytes;
}

TEST(GZCompressorTest, RoundTripsLookWithItsZeroByte) {
  GZCompressor compressor(3);
  GZDecompressor decompressor;
  const std::string look = withZero("(look)");
  ASSERT_EQ(look.size(), 7u);

  const std::string packed = compress(compressor, look);
  EXPECT_EQ(lumo_test::zlibInflate(packed), look);
  EXPECT_EQ(decompress(decompressor, packed), look);
}

TEST(GZCompressorTest, RoundTripsARealServerParamMessage) {
  std::string text = readWholeFile(lumo_test::dataPath("compress/server_param_v14.txt"));
  // Removes the file's trailing line ends. If nothing else is in the file, npos + 1 wraps to 0 and
  // the text becomes empty, which the size check below then reports.
  text.erase(text.find_last_not_of('\n') + 1);
  ASSERT_GT(text.size(), 3000u);
  const std::string message = withZero(text);

  // Level 0 is left out because it stores without compressing, so the packed message could not be
  // smaller than the original.
  for (int level = 1; level <= 9; ++level) {
    GZCompressor compressor(level);
    GZDecompressor decompressor;
    const std::string packed = compress(compressor, message);
    EXPECT_LT(packed.size(), message.size()) << "level " << level;
    EXPECT_EQ(lumo_test::zlibInflate(packed), message) << "level " << level;
    EXPECT_EQ(decompress(decompressor, packed), message) << "level " << level;
    // The same codecs serve the next message too.
    EXPECT_EQ(decompress(decompressor, compress(compressor, message)), message)
        << "level " << level;
  }
}

TEST(GZCompressorTest, ConsecutiveMessagesAreIndependentStreams) {
  GZCompressor compressor(6);
  const std::string first = withZero("(change_player_type 11 4)");
  const std::string second = withZero("(say (freeform \"(player_types (1 0) (2 3))\"))");
  const std::string first_packed = compress(compressor, first);
  const std::string second_packed = compress(compressor, second);

  // A header at the front of the second message proves that a new stream was started; a continued
  // stream would have none.
  EXPECT_EQ(hexHeader(first_packed), "789c");
  EXPECT_EQ(hexHeader(second_packed), "789c");
  EXPECT_EQ(lumo_test::zlibInflate(second_packed), second);

  // Each decodes on its own, in any order.
  GZDecompressor fresh;
  // Decoding the second message first shows that it needs nothing from the first one.
  EXPECT_EQ(decompress(fresh, second_packed), second);
  EXPECT_EQ(decompress(fresh, first_packed), first);
  GZDecompressor other;
  EXPECT_EQ(decompress(other, first_packed), first);
}

TEST(GZCompressorTest, OutputAreaStartsAtMessageSizeAndGrowsByHalf) {
  GZCompressor compressor(9);
  EXPECT_EQ(compressor.bufferSize(), 0);
  compress(compressor, std::string(10, 'x'));
  EXPECT_EQ(compressor.bufferSize(), 22);  // 10 × 1.01 + 12 = 22.1

  // The noise cannot fit into 22 bytes, so the area must grow by half with integer division: 22,
  // 33, 49, 73, 109, 163, 244, 366, 549, 823.
  const std::string noise = randomBytes(700, 7);
  const std::string packed = compress(compressor, noise);
  ASSERT_GT(packed.size(), 22u);
  int expected = 22;
  // The comparison includes equality: output that exactly fills the area also leads to another
  // step, as a full area does not show whether more is to come.
  while (static_cast<std::size_t>(expected) <= packed.size()) {
    expected += expected / 2;
  }
  EXPECT_EQ(compressor.bufferSize(), expected);
  EXPECT_EQ(lumo_test::zlibInflate(packed), noise);

  // A smaller message later does not shrink the area.
  compress(compressor, std::string(10, 'x'));
  EXPECT_EQ(compressor.bufferSize(), expected);

  GZDecompressor decompressor;
  const std::string think = lumo_test::zlibDeflate(withZero("(think)"), 3);
  EXPECT_EQ(decompress(decompressor, think), withZero("(think)"));
  // The decompressor starts with twice the packed size, so 16 packed bytes would give an area of
  // 32. This short text fits at once and causes no growth.
  EXPECT_EQ(decompressor.bufferSize(), static_cast<int>(think.size()) * 2);
}

TEST(GZCompressorTest, LevelAboveNineIsUsedAsNine) {
  struct Case {
    int level;
    const char* header;
  };
  // The second header byte names only a group of levels, which is why 0 and 1 share "7801". zlib
  // itself rejects a level of 12, so the codec has to limit it first.
  const Case cases[] = {{0, "7801"}, {1, "7801"}, {3, "785e"},
                        {6, "789c"}, {9, "78da"}, {12, "78da"}};
  const std::string message =
      withZero("(see_global 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0))");
  for (const Case& c : cases) {
    GZCompressor compressor(c.level);
    const std::string packed = compress(compressor, message);
    EXPECT_EQ(hexHeader(packed), c.header) << "level " << c.level;
    EXPECT_EQ(lumo_test::zlibInflate(packed), message) << "level " << c.level;
  }

  // Since the header cannot tell 9 from its neighbours 7 and 8, the complete output is compared.
  GZCompressor nine(9);
  GZCompressor twelve(12);
  EXPECT_EQ(compress(twelve, message), compress(nine, message));

  // A level set later must apply to the next message in the same way as one given at construction.
  GZCompressor changed(1);
  EXPECT_EQ(changed.setLevel(12), Z_OK);
  EXPECT_EQ(compress(changed, message), compress(nine, message));
}

TEST(GZDecompressorTest, DecodesRealServerDatagrams) {
  const std::filesystem::path dir = lumo_test::dataPath("compressed_samples");
  std::vector<std::filesystem::path> samples;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".bin") {
      samples.push_back(entry.path());
    }
  }
  // Directory iteration has no defined order. Sorting makes the sequence seen by the shared
  // decompressor repeatable.
  std::sort(samples.begin(), samples.end());
  // Without a fixed count, an empty or incomplete sample directory would let the loop pass while
  // testing little or nothing.
  ASSERT_EQ(samples.size(), 21u);

  GZDecompressor decompressor;  // one codec for all, as the client uses it
  for (const auto& bin : samples) {
    std::filesystem::path txt = bin;
    txt.replace_extension(".txt");
    const std::string expected = readWholeFile(txt);
    std::string out;
    const std::string wire = readWholeFile(bin);
    decompressor.decompress(wire.data(), static_cast<int>(wire.size()), out);
    EXPECT_EQ(out, expected) << bin.filename();
    EXPECT_EQ(out.back(), '\0') << bin.filename();
  }
}

TEST(GZDecompressorTest, RefusesAMessageInflatingBeyondTheCapAndDecodesTheNext) {
  // 1 << 20 is 1,048,576 equal characters, which deflate shrinks to roughly a thousandth.
  const std::string bomb = lumo_test::zlibDeflate(std::string(1 << 20, '('), 9);
  ASSERT_LT(bomb.size(), 8192u);  // fits one datagram

  GZDecompressor decompressor;
  // The old content shows that a refusal empties `out` instead of leaving it untouched.
  std::string out = "stale";
  EXPECT_EQ(decompressor.decompress(bomb.data(), static_cast<int>(bomb.size()), out),
            GZDecompressor::TOO_LARGE);
  EXPECT_TRUE(out.empty());
  // Allows one last growth by half from an area as large as the cap, so a refused message cannot
  // leave a much bigger area behind.
  EXPECT_LE(decompressor.bufferSize(), GZDecompressor::MAX_MESSAGE_SIZE * 3 / 2 + 1);

  const std::string think = withZero("(think)");
  // Uses the same decompressor again, because a refusal must not leave its stream stuck halfway
  // through the old message.
  EXPECT_EQ(decompress(decompressor, lumo_test::zlibDeflate(think, 3)), think);
}

TEST(GZDecompressorTest, CapIsInclusive) {
  struct Case {
    int size;
    bool accepted;
  };
  // One byte below, exactly at and one byte above the cap: only the last may be refused.
  const Case cases[] = {{GZDecompressor::MAX_MESSAGE_SIZE - 1, true},
                        {GZDecompressor::MAX_MESSAGE_SIZE, true},
                        {GZDecompressor::MAX_MESSAGE_SIZE + 1, false}};
  for (const Case& c : cases) {
    // A new decompressor per size, so that an area grown by an earlier case cannot influence the
    // next.
    GZDecompressor decompressor;
    const std::string message(static_cast<std::size_t>(c.size), 'a');
    const std::string packed = lumo_test::zlibDeflate(message, 6);
    std::string out;
    const int result = decompressor.decompress(packed.data(), static_cast<int>(packed.size()), out);
    if (c.accepted) {
      EXPECT_NE(result, GZDecompressor::TOO_LARGE) << "size " << c.size;
      EXPECT_EQ(out, message) << "size " << c.size;
    } else {
      EXPECT_EQ(result, GZDecompressor::TOO_LARGE) << "size " << c.size;
      EXPECT_TRUE(out.empty()) << "size " << c.size;
    }
  }
}

}  // namespace
