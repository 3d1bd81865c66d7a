#include "lumo/audio/say_message_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lumo/audio/audio_codec.h"
#include "lumo/params/server_param.h"
#include "tests/support/output_capture.h"

namespace {

using lumo::AudioCodec;
using lumo::AudioMemory;
using lumo::GameTime;
using lumo::SayMessageParser;
using lumo::Vector2D;

// NOW is the time of every item parsed here, so records of one kind pile up in their list as long
// as a test keeps its memory. NEVER is the time of a memory nothing was stored in.
const GameTime NOW(42, 0);
const GameTime NEVER(-1, 0);

using lumo_test::stderrOf;

// Packs fields, most significant first, each below its radix, into one number.
std::int64_t pack(std::initializer_list<std::pair<std::int64_t, std::int64_t>> radix_fields) {
  // Works like reading digits whose base changes. Fields 4 of 11, 100 of 151 and 50 of 98 give 4 *
  // 151 + 100 = 704, then 704 * 98 + 50 = 69042. The first radix is only multiplied with zero and
  // just records the range of its field.
  std::int64_t v = 0;
  for (const auto& [radix, field] : radix_fields) {
    v = v * radix + field;
  }
  return v;
}

// header followed by value as digits base-74 characters.
std::string item(char header, std::int64_t value, int digits) {
  // The codec appends to the string it is given, so the header stays in front and the item is
  // digits + 1 characters long.
  std::string s(1, header);
  EXPECT_TRUE(AudioCodec::i().encodeInt64ToStr(value, digits, s)) << value;
  return s;
}

// The five characters for a ball's position and velocity, shared by the items with headers b, p
// and B.
std::string ballChars(const Vector2D& pos, const Vector2D& vel) {
  std::string s;
  EXPECT_TRUE(AudioCodec::i().encodePosVelToStr5(pos, vel, s));
  return s;
}

// All twenty parsers over one memory, in the coach's registration order (the order itself is
// checked by the standard parsers' own test).
std::vector<std::shared_ptr<SayMessageParser>> allParsers(
    const std::shared_ptr<AudioMemory>& memory) {
  return lumo::standardSayMessageParsers(memory);
}

// Holds a memory and a table that finds each parser by its header, so a test can pass in an item
// and have it reach the right parser.
class SayMessageParserTest : public testing::Test {
 protected:
  SayMessageParserTest() : M_memory(std::make_shared<AudioMemory>()) {
    for (auto& parser : allParsers(M_memory)) {
      // A plain char may be signed; the cast keeps the index within 0 to 255.
      M_parsers[static_cast<unsigned char>(parser->header())] = parser;
    }
  }

  // Parses the item at the front of text with the parser of its header, sender 7.
  int parse(const std::string& text) {
    // The first character must be one of the twenty headers, since the other slots of the table
    // hold null pointers.
    return M_parsers[static_cast<unsigned char>(text[0])]->parse(7, 0.0, text.c_str(), NOW);
  }

  std::shared_ptr<AudioMemory> M_memory;
  std::shared_ptr<SayMessageParser> M_parsers[256];
};

TEST_F(SayMessageParserTest, HeadersAreTheTwentyKinds) {
  std::string headers;
  for (auto& parser : allParsers(M_memory)) {
    headers += parser->header();
  }
  EXPECT_EQ(headers, "bpigeodwhDGPQRSTOBsr");
}

TEST_F(SayMessageParserTest, OtherHeaderIsNotThisParsersItem) {
  for (auto& parser : allParsers(M_memory)) {
    // Ten digits follow the wrong header, enough for the longest body, so the result 0 can only
    // come from the header and not from the length.
    const std::string text = parser->header() == 'x' ? "y0000000000" : "x0000000000";
    EXPECT_EQ(parser->parse(7, 0.0, text.c_str(), NOW), 0) << parser->header();
  }
  // A header that does not match must leave the memory untouched as well as return 0.
  EXPECT_EQ(M_memory->time(), NEVER);
}

TEST_F(SayMessageParserTest, PlayerItemsOnKnownValues) {
  const double stamina_max = lumo::ServerParam::instance().staminaMax();
  // In the B item the player's four digits follow these characters. They are made with item() too,
  // and its header is then cut off.
  const std::string ball = ballChars(Vector2D(0.0, 0.0), Vector2D(0.0, 0.0));
  // Each number is a field times its step plus an offset. In the second T case, field 4 is number
  // 5, x is 100 * 0.7 - 52.5 = 17.5, y is 50 * 0.7 - 34 = 1 and the body is 135 * 2 - 180 = 90.
  // Opponents are stored as 12 to 22, so field 2 of the O item gives 14. S carries no number and
  // uses the sender's, 7. Items without body or stamina leave -360 and -1.
  const struct {
    std::string text;
    int unum;
    double x;
    double y;
    double body;
    double stamina;
  } cases[] = {
      {"T0000", 1, -52.5, -34.0, -180.0, -1.0},
      {item('T', pack({{11, 4}, {151, 100}, {98, 50}, {180, 135}}), 4), 5, 17.5, 1.0, 90.0, -1.0},
      {item('O', pack({{11, 2}, {151, 0}, {98, 97}, {180, 0}}), 4), 14, -52.5, 33.9, -180.0, -1.0},
      {item('S', pack({{264, 131}, {171, 85}, {60, 30}, {11, 10}}), 4), 7, -0.1, 0.0, 0.0,
       stamina_max},
      {item('S', pack({{264, 0}, {171, 0}, {60, 59}, {11, 0}}), 4), 7, -52.5, -34.0, 174.0, 0.0},
      {item('P', pack({{22, 21}, {168, 167}, {109, 108}}), 3), 22, 52.71, 34.04, -360.0, -1.0},
      {'B' + ball +
           std::string(item('B', pack({{22, 21}, {106, 105}, {69, 68}, {180, 179}}), 4), 1),
       22, 52.5, 34.0, 178.0, -1.0},
      {item('e', pack({{160, 10}, {400, 200}, {360, 180}, {22, 6}, {191, 95}, {124, 62}}), 7), 7,
       0.225, 0.41, -360.0, -1.0},
  };
  for (const auto& c : cases) {
    // All cases use the same time, so a kept memory would gather their records and the size check
    // below would fail. The parsers hold on to the memory they were built with and have to be
    // rebuilt with it.
    M_memory = std::make_shared<AudioMemory>();
    for (auto& parser : allParsers(M_memory)) {
      M_parsers[static_cast<unsigned char>(parser->header())] = parser;
    }
    // A result equal to the length means the whole item was used, header included.
    ASSERT_EQ(parse(c.text), static_cast<int>(c.text.length())) << c.text;
    ASSERT_EQ(M_memory->player().size(), 1u) << c.text;
    const AudioMemory::Player& p = M_memory->player()[0];
    EXPECT_EQ(p.sender, 7) << c.text;
    EXPECT_EQ(p.unum, c.unum) << c.text;
    EXPECT_NEAR(p.pos.x, c.x, 1e-9) << c.text;
    EXPECT_NEAR(p.pos.y, c.y, 1e-9) << c.text;
    EXPECT_NEAR(p.body, c.body, 1e-9) << c.text;
    EXPECT_NEAR(p.stamina, c.stamina, 1e-9) << c.text;
    EXPECT_EQ(M_memory->playerTime(), NOW) << c.text;
  }
}

TEST_F(SayMessageParserTest, MultiPlayerItemsStoreTheMostSignificantBlockFirst) {
  const std::int64_t first = pack({{22, 1}, {168, 0}, {109, 0}});       // number 2
  const std::int64_t second = pack({{22, 12}, {168, 100}, {109, 50}});  // number 13
  const std::int64_t third = pack({{22, 21}, {168, 167}, {109, 108}});  // number 22
  // The number of different players one block can tell apart, 402864. This is just below 74 * 74 *
  // 74 = 405224, so each player takes three characters: six for two players and nine for three.
  const std::int64_t block = 22 * 168 * 109;

  // Multiplying by block moves the first player above the second. A parser that takes fields off
  // the low end meets the last player first, so storing them in this order needs care.
  ASSERT_EQ(parse(item('Q', first * block + second, 6)), 7);
  ASSERT_EQ(M_memory->player().size(), 2u);
  EXPECT_EQ(M_memory->player()[0].unum, 2);
  EXPECT_EQ(M_memory->player()[1].unum, 13);
  EXPECT_NEAR(M_memory->player()[1].pos.x, 100 * 0.63 - 52.5, 1e-9);
  EXPECT_NEAR(M_memory->player()[1].pos.y, 50 * 0.63 - 34.0, 1e-9);

  ASSERT_EQ(parse(item('R', (first * block + second) * block + third, 9)), 10);
  ASSERT_EQ(M_memory->player().size(), 5u);  // the same time: appended
  EXPECT_EQ(M_memory->player()[2].unum, 2);
  EXPECT_EQ(M_memory->player()[3].unum, 13);
  EXPECT_EQ(M_memory->player()[4].unum, 22);
  // The history gets one entry per player, not one per item.
  EXPECT_EQ(M_memory->playerHistory().size(), 5u);
}

TEST_F(SayMessageParserTest, BallItems) {
  const double m = lumo::ServerParam::instance().ballSpeedMax();
  const Vector2D pos(-20.0, 10.0);
  const Vector2D vel(0.5 * m, -0.5 * m);
  const std::string ball = ballChars(pos, vel);
  Vector2D expected_pos;
  Vector2D expected_vel;
  // Encoding rounds to the codec's steps, so the expected values are what the codec itself
  // decodes. This allows the exact comparisons below.
  ASSERT_TRUE(AudioCodec::i().decodeStr5ToPosVel(ball, &expected_pos, &expected_vel));

  ASSERT_EQ(parse("b" + ball), 6);
  ASSERT_EQ(M_memory->ball().size(), 1u);
  EXPECT_EQ(M_memory->ball()[0].pos.x, expected_pos.x);
  EXPECT_EQ(M_memory->ball()[0].vel.y, expected_vel.y);

  std::string receiver;
  ASSERT_TRUE(AudioCodec::i().encodeUnumPosToStr4(9, Vector2D(30.0, -5.0), receiver));
  // One header, four characters for the receiver and five for the ball make ten.
  ASSERT_EQ(parse("p" + receiver + ball), 10);
  ASSERT_EQ(M_memory->pass().size(), 1u);
  EXPECT_EQ(M_memory->pass()[0].receiver, 9);
  EXPECT_NEAR(M_memory->pass()[0].pos.x, 30.0, 0.06);
  EXPECT_NEAR(M_memory->pass()[0].pos.y, -5.0, 0.07);
  // A pass item also stores the ball it carries, which joins the one from the b item.
  ASSERT_EQ(M_memory->ball().size(), 2u);
  EXPECT_EQ(M_memory->ball()[1].pos.y, expected_pos.y);

  // Ball at the centre, vx at its lowest and vy one step below its highest, goalie at (52, 0)
  // facing 90.
  const std::int64_t bg =
      pack({{1050, 525}, {680, 340}, {63, 0}, {63, 62}, {160, 155}, {400, 200}, {360, 270}});
  // One item fills two lists. The velocity steps are 2m / 63 wide starting at -m, so field 0 gives
  // -m, and the body field 270 gives 270 - 180 = 90.
  ASSERT_EQ(parse(item('G', bg, 9)), 10);
  ASSERT_EQ(M_memory->ball().size(), 3u);
  EXPECT_NEAR(M_memory->ball()[2].pos.x, 0.0, 1e-9);
  EXPECT_NEAR(M_memory->ball()[2].pos.y, 0.0, 1e-9);
  EXPECT_NEAR(M_memory->ball()[2].vel.x, -m, 1e-9);
  EXPECT_NEAR(M_memory->ball()[2].vel.y, 62 * 2.0 * m / 63.0 - m, 1e-9);
  ASSERT_EQ(M_memory->goalie().size(), 1u);
  EXPECT_NEAR(M_memory->goalie()[0].pos.x, 52.0, 1e-9);
  EXPECT_NEAR(M_memory->goalie()[0].pos.y, 0.0, 1e-9);
  EXPECT_NEAR(M_memory->goalie()[0].body.degrees(), 90.0, 1e-9);
}

TEST_F(SayMessageParserTest, GoalieItem) {
  ASSERT_EQ(parse(item('g', pack({{160, 0}, {400, 399}, {360, 0}}), 4)), 5);
  ASSERT_EQ(M_memory->goalie().size(), 1u);
  // Field 0 is the lowest x, 37. The y field 399 gives 399 * 0.1 - 20 = 19.9.
  EXPECT_NEAR(M_memory->goalie()[0].pos.x, 37.0, 1e-9);
  EXPECT_NEAR(M_memory->goalie()[0].pos.y, 19.9, 1e-9);
  EXPECT_EQ(M_memory->goalie()[0].body.degrees(), -180.0);
  // The top field is reduced by its radix: 160 more steps of x land on the same goalie.
  const std::int64_t wrapped = pack({{160, 0}, {400, 399}, {360, 0}}) + 160LL * 400 * 360;
  // The larger value, 143640 + 23040000 = 23183640, still fits in four characters, as 74 to the
  // fourth is 29986576. Such an item can therefore really arrive.
  ASSERT_EQ(parse(item('g', wrapped, 4)), 5);
  EXPECT_NEAR(M_memory->goalie()[1].pos.x, 37.0, 1e-9);
}

TEST_F(SayMessageParserTest, RatesAndLines) {
  // One character carries a digit from 0 to 73: 0 is 0, a is 10, A is 36 and _ is 73. Rates are
  // digit / 73. Lines are 42 * digit / 73 + 10, so they run from 10 to 52.
  const struct {
    std::string text;
    double value;
  } cases[] = {{"o0", 10.0}, {"o_", 52.0}, {"d0", 10.0}, {"da", 42.0 * 10 / 73 + 10.0},
               {"s_", 1.0},  {"s0", 0.0},  {"r0", 0.0},  {"rA", 36.0 / 73}};
  for (const auto& c : cases) {
    ASSERT_EQ(parse(c.text), 2) << c.text;
    double stored = 0.0;
    // Each kind is met more than once at the same time, so the value just parsed is at the back of
    // its list.
    switch (c.text[0]) {
      case 'o':
        stored = M_memory->offsideLine().back().x;
        break;
      case 'd':
        stored = M_memory->defenseLine().back().x;
        break;
      case 's':
        stored = M_memory->stamina().back().rate;
        break;
      default:
        stored = M_memory->recovery().back().rate;
        break;
    }
    EXPECT_NEAR(stored, c.value, 1e-9) << c.text;
  }
}

TEST_F(SayMessageParserTest, InterceptPassRequestDribbleAndWait) {
  // The item says 10 cycles and 9 are stored, while the 0 cycles of the next item stay 0. The
  // memory does this when it stores the record.
  ASSERT_EQ(parse("i5a"), 3);  // number 5, 10 cycles
  ASSERT_EQ(M_memory->ourIntercept().size(), 1u);
  EXPECT_EQ(M_memory->ourIntercept()[0].unum, 5);
  EXPECT_EQ(M_memory->ourIntercept()[0].cycle, 9);
  ASSERT_EQ(parse("im0"), 3);  // number 22: opponent 11
  ASSERT_EQ(M_memory->oppIntercept().size(), 1u);
  EXPECT_EQ(M_memory->oppIntercept()[0].unum, 11);
  EXPECT_EQ(M_memory->oppIntercept()[0].cycle, 0);

  std::string h = "h";
  // Appends three characters to the header already in h. The position is rounded on the way, hence
  // the tolerances below.
  ASSERT_TRUE(AudioCodec::i().encodePosToStr3(Vector2D(-10.0, 20.0), h));
  ASSERT_EQ(parse(h), 4);
  ASSERT_EQ(M_memory->passRequest().size(), 1u);
  EXPECT_NEAR(M_memory->passRequest()[0].pos.x, -10.0, 0.11);
  EXPECT_NEAR(M_memory->passRequest()[0].pos.y, 20.0, 0.07);

  // Field 105 gives 105 * 0.5 - 52.5 = 0 and field 68 gives 68 * 0.5 - 34 = 0. The count is stored
  // one higher than its field, so 2 becomes 3.
  ASSERT_EQ(parse(item('D', pack({{297, 105}, {136, 68}, {10, 2}}), 3)), 4);
  ASSERT_EQ(M_memory->dribble().size(), 1u);
  EXPECT_NEAR(M_memory->dribble()[0].target.x, 0.0, 1e-9);
  EXPECT_NEAR(M_memory->dribble()[0].target.y, 0.0, 1e-9);
  EXPECT_EQ(M_memory->dribble()[0].count, 3);
  // The x of a dribble is not reduced: the largest body gives 297 half metres.
  ASSERT_EQ(parse("D___"), 4);
  // Three _ make 405223, and 405223 / (136 * 10) is 297 with a rest. That is one above the highest
  // regular field, 296, and gives an x of 96.
  EXPECT_NEAR(M_memory->dribble()[1].target.x, 297 * 0.5 - 52.5, 1e-9);

  // The wait request has no body, so its header alone is a complete item.
  ASSERT_EQ(parse("w"), 1);
  ASSERT_EQ(M_memory->waitRequest().size(), 1u);
  EXPECT_EQ(M_memory->waitRequest()[0].sender, 7);
}

TEST_F(SayMessageParserTest, ItemIsConsumedOnlyUpToItsLength) {
  // The text holds two items but only the first is read. The returned length is what lets a caller
  // find the next one.
  EXPECT_EQ(parse("T0000T0000"), 5);
  EXPECT_EQ(parse("ws_"), 1);
  EXPECT_EQ(parse("s_w"), 2);
  EXPECT_EQ(M_memory->player().size(), 1u);
  EXPECT_EQ(M_memory->waitRequest().size(), 1u);
  EXPECT_EQ(M_memory->stamina().size(), 1u);
}

// Every failure is reported once, with one line: an item too short for its kind by its
// parser; a body the codec cannot decode by the codec, which names what it could not read.
TEST_F(SayMessageParserTest, FailuresReportAndStoreNothing) {
  const std::string ball = ballChars(Vector2D(), Vector2D());
  // The brackets hold only the characters handed to the codec, not the whole item, so each
  // expected report also fixes which part of the body was being decoded.
  const auto int64 = [](const std::string& body) {
    return "audio_codec: 174 ***ERROR*** AudioCodec::decodeStrToInt64. Unexpected communication "
           "message. [" +
           body + "]\n";
  };
  const std::string percentage =
      "audio_codec: 245 ***ERROR*** AudioCodec::decodeCharToPercentage. Unsupported character "
      "[,]\n";
  // Several cases have a valid first part and a bad second one, such as p with a good receiver and
  // a bad ball. They show that a parser decodes everything before it stores anything. The
  // intercept numbers 0 and n, which is 23, decode well but lie outside 1 to 22.
  const struct {
    std::string text;
    std::string report;
  } cases[] = {
      {"b0000", "***ERROR*** BallMessageParser::parse() Illegal ball message [b0000]\n"},
      {"b0000,", int64("0000,")},
      {"p00000000", "PassMessageParser::parse() Illegal pass pass message [p00000000] len = 9\n"},
      {"p000," + ball, int64("000,")},
      {"p0001" + std::string("0000,"), int64("0000,")},
      {"i5", "InterceptMessageParser::parse() Illegal message = [i5]\n"},
      {"i0a", "InterceptMessageParser::parse()  Illegal player number. message = [0a]\n"},
      {"in0", "InterceptMessageParser::parse()  Illegal player number. message = [n0]\n"},
      {"i,0", int64(",")},
      {"i5,", int64(",")},
      {"g000", "GoalieMessageParser::parse(). Illegal message [g000] len = 4\n"},
      {"g00,0", int64("00,0")},
      {"e000000", "Goalie1PlayerMessageParser::parse(). Illegal message [e000000] len = 7\n"},
      {"e000000,", int64("000000,")},
      {"o", "OffsideLineMessageParser::parse() Illegal message [o]\n"},
      {"o,", percentage},
      {"d", "DefenseLineMessageParser::parse() Illegal message [d]\n"},
      {"d,", percentage},
      {"h00", "PassRequestMessageParser::parse() Illegal pass request message [h00] len = 3\n"},
      {"h0,0", int64("0,0")},
      {"s", "StaminaMessageParser::parse() Illegal message [s]\n"},
      {"r", "RecoveryMessageParser::parse() Illegal message [r]\n"},
      {"r,", percentage},
      {"D00", "DribbleMessageParser::parse() Illegal message [D00] len = 3\n"},
      {"D0,0", int64("0,0")},
      {"G00000000", "BallGoalieMessageParser::parse() Illegal message [G00000000] len = 9\n"},
      {"G00000000,", int64("00000000,")},
      {"P00", "OnePlayerMessageParser::parse() Illegal message [P00] len = 3\n"},
      {"P0,0", int64("0,0")},
      {"Q00000", "TwoPlayerMessageParser::parse() Illegal message [Q00000] len = 6\n"},
      {"Q00000,", int64("00000,")},
      {"R00000000", "ThreePlayerMessageParser::parse() Illegal message [R00000000] len = 9\n"},
      {"R00000000,", int64("00000000,")},
      {"S000", "SelfMessageParser::parse() Illegal message [S000] len = 4\n"},
      {"S000,", int64("000,")},
      {"T000", "TeammateMessageParser::parse() Illegal message [T000] len = 4\n"},
      {"T000,w", int64("000,")},
      {"O000", "OpponentMessageParser::parse() Illegal message [O000] len = 4\n"},
      {"O,000", int64(",000")},
      {"B00000000", "BallPlayerMessageParser::parse() Illegal message [B00000000] len = 9\n"},
      {"B0000,0000", int64("0000,")},
      {"B" + ball + "000,", int64("000,")},
  };
  for (const auto& c : cases) {
    int result = 0;
    const std::string err = stderrOf([&] { result = parse(c.text); });
    EXPECT_EQ(result, -1) << c.text;
    // An exact comparison, so a second line from the parser on top of the codec's would fail here.
    EXPECT_EQ(err, c.report) << c.text;
    // The memory is shared by all cases, so its time stays NEVER only if none of them has stored a
    // record so far.
    EXPECT_EQ(M_memory->time(), NEVER) << c.text;
  }
}

// The codec meets the character outside its alphabet and says which it is; the stamina parser
// only logs that it could not read the rate.
TEST_F(SayMessageParserTest, StaminaOutsideTheAlphabetIsReportedOnceByTheCodec) {
  int result = 0;
  const std::string err = stderrOf([&] { result = parse("s,"); });
  // The result is -1 and not 0, because the header did match and only the body was unreadable.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(err,
            "audio_codec: 245 ***ERROR*** AudioCodec::decodeCharToPercentage. Unsupported "
            "character [,]\n");
  EXPECT_TRUE(M_memory->stamina().empty());
}

}  // namespace
