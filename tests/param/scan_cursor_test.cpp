/*
 * Checks a cursor that reads numbers, words and literals from a character range, mostly by
 * comparison with sscanf on the same text. For each text both must agree on whether a value was
 * read, on the value, and, where the cursor is used directly, on how many characters were
 * consumed. Fixed texts are tried at every length from empty to full, which covers input that
 * breaks off in the middle of a token. The last tests state their expectations directly, for
 * ranges that end inside a longer text and for tokens and literals.
 */
#include "lumo/param/scan_cursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using lumo::ScanCursor;

// Texts where a number reader is easy to get wrong; every prefix of each is checked too,
// so a text cut anywhere reads as the C library reads the shorter text.
const char* const kNumberTexts[] = {
    "12",
    "-0",
    "+5",
    "+-5",
    " \t\n5 x",
    "-.5",
    ".5e1",
    ".",
    ".e5",
    "1.",
    "1.e5",
    "1e",
    "1e+",
    "1e+x",
    "1ex",
    "1e5x",
    "1e5e-2",  // a second exponent is not part of the number
    "2.5E+3e+",
    "7.37304e-1901959e-25",
    "5e1.2",
    "1.2.3",
    "1e0005",
    "9.96747e-05",
    "-2.18957e-21",
    "1e400",
    "-1e400",
    "1e-400",
    "1e-310",
    "0x",
    "0xg",
    "0x.",
    "0x.8",
    "0x1p",
    "0x1p+",
    "0x1p3",
    "0X1P-2",
    "0x1P+3x",
    "00x1",
    "-0x10",
    "0x1p99999",
    "inf",
    "infx",
    "infi",
    "infin",
    "infinit",
    "infinity",
    "infinityx",
    "-INF",
    "i",
    "nan",
    "NaN",
    "nan(12)",
    "na",
    "nanx",
    "+nan",
    "-",
    "1,5",
    "123456789012345678901234567890",
    "1e99999999999999999999",
    "0.000000000000000000001e-300",
};

// Used for both int and long. Several values lie just past a limit: 2147483648 is one more than a
// 32-bit int holds, 9223372036854775808 one more than a 64-bit long. What an overflow must give is
// taken from sscanf at run time, not written down here.
const char* const kIntTexts[] = {
    "12",
    "+3",
    "-4",
    " 7x",
    "+",
    "-",
    "x",
    "4294967297",
    "2147483648",
    "-2147483649",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "99999999999999999999",
    "-99999999999999999999",
    "007",
    "-0",
};

// Reads text with both readers and compares the outcome. The start value -7.0 is the same on both
// sides.
void expectSameDouble(const std::string& text) {
  double expected = -7.0;
  int expected_n = -1;
  // %n stores the number of characters consumed and does not count in the return value, so 1 means
  // a number was read. Text that ends too early makes sscanf return EOF instead of 0; testing for
  // 1 treats both as a refusal.
  const int r = std::sscanf(text.c_str(), "%lf%n", &expected, &expected_n);
  ScanCursor cursor(text.data(), text.data() + text.size());
  double value = -7.0;
  const bool ok = cursor.readDouble(&value);
  // In a helper function this assertion only returns to the caller, so the remaining texts are
  // still tried after a mismatch.
  ASSERT_EQ(r == 1, ok) << "text [" << text << "]";
  if (!ok) {
    return;
  }
  EXPECT_EQ(expected_n, cursor.pos() - text.data()) << "text [" << text << "]";
  // A NaN compares unequal even to itself, so it needs its own test; its sign is compared
  // separately.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(value)) << "text [" << text << "]";
    EXPECT_EQ(std::signbit(expected), std::signbit(value)) << "text [" << text << "]";
  } else {
    // Exact equality on purpose: the last bit must agree too. The sign is checked as well because
    // -0.0 == 0.0 holds, and "-0" would pass without it.
    EXPECT_EQ(expected, value) << "text [" << text << "]";
    EXPECT_EQ(std::signbit(expected), std::signbit(value)) << "text [" << text << "]";
  }
}

TEST(ScanCursorTest, ReadsDoublesExactlyAsTheCLibraryScanDoesOnEveryPrefix) {
  for (const char* full : kNumberTexts) {
    const std::string text(full);
    // Runs up to and including the full size: "1e+x" is read as "", "1", "1e", "1e+" and "1e+x".
    for (std::size_t k = 0; k <= text.size(); ++k) {
      expectSameDouble(text.substr(0, k));
    }
  }
}

// Numbers of every shape the server writes and some it does not (long mantissas, large and
// small exponents), generated from a fixed seed: each must give the C library's double.
TEST(ScanCursorTest, ReadsGeneratedDecimalNumbersToTheSameDoubleAsTheCLibrary) {
  // The state wraps around at 64 bits, which unsigned arithmetic allows. The shift keeps the upper
  // 31 bits, as the low bits of such a generator repeat after short periods. The lambda holds
  // state by reference, so each call moves the sequence on, and adding or removing a call changes
  // all later texts.
  std::uint64_t state = 20240611;
  const auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (next(3) == 0) {
      text += next(2) == 0 ? '-' : '+';
    }
    // Zero to nine digits. With zero and no fraction the text may be empty or a lone sign, which
    // both readers must refuse alike.
    const std::uint64_t int_digits = next(10);
    for (std::uint64_t d = 0; d < int_digits; ++d) {
      text += static_cast<char>('0' + next(10));
    }
    if (next(2) == 0) {
      text += '.';
      // One time in four the limit is 24 digits, more than a double can hold, otherwise 7.
      const std::uint64_t frac_digits = next(next(4) == 0 ? 25 : 8);
      for (std::uint64_t d = 0; d < frac_digits; ++d) {
        text += static_cast<char>('0' + next(10));
      }
    }
    if (next(3) == 0) {
      text += next(2) == 0 ? 'e' : 'E';
      const std::uint64_t sign = next(3);
      text += sign == 0 ? "-" : sign == 1 ? "+" : "";
      // Zero to three digits, so an exponent may lack its digits, as in "1e-", or reach 999, far
      // outside the range of a double.
      const std::uint64_t exp_digits = next(4);
      for (std::uint64_t d = 0; d < exp_digits; ++d) {
        text += static_cast<char>('0' + next(10));
      }
    }
    expectSameDouble(text);
  }
}

TEST(ScanCursorTest, ReadsIntsExactlyAsTheCLibraryScanDoesOnEveryPrefix) {
  for (const char* full : kIntTexts) {
    const std::string whole(full);
    for (std::size_t k = 0; k <= whole.size(); ++k) {
      // A separate copy, so that sscanf finds its terminating null exactly where the cursor's
      // range ends.
      const std::string text = whole.substr(0, k);
      int expected = -7;
      int expected_n = -1;
      const int r = std::sscanf(text.c_str(), "%d%n", &expected, &expected_n);
      ScanCursor cursor(text.data(), text.data() + text.size());
      int value = -7;
      const bool ok = cursor.readInt(&value);
      // Directly in the test body, so the first disagreement ends the whole test, unlike in
      // expectSameDouble.
      ASSERT_EQ(r == 1, ok) << "text [" << text << "]";
      if (ok) {
        EXPECT_EQ(expected, value) << "text [" << text << "]";
        EXPECT_EQ(expected_n, cursor.pos() - text.data()) << "text [" << text << "]";
      }
    }
  }
}

TEST(ScanCursorTest, ReadsLongsExactlyAsTheCLibraryScanDoesOnEveryPrefix) {
  for (const char* full : kIntTexts) {
    const std::string whole(full);
    for (std::size_t k = 0; k <= whole.size(); ++k) {
      const std::string text = whole.substr(0, k);
      long expected = -7;
      int expected_n = -1;
      const int r = std::sscanf(text.c_str(), "%ld%n", &expected, &expected_n);
      ScanCursor cursor(text.data(), text.data() + text.size());
      long value = -7;
      const bool ok = cursor.readLong(&value);
      ASSERT_EQ(r == 1, ok) << "text [" << text << "]";
      if (ok) {
        EXPECT_EQ(expected, value) << "text [" << text << "]";
        EXPECT_EQ(expected_n, cursor.pos() - text.data()) << "text [" << text << "]";
      }
    }
  }
}

TEST(ScanCursorTest, ReadsWordsExactlyAsTheCLibraryScanDoesOnEveryPrefix) {
  // "%5s": white space of any kind first, then at most five characters up to white space.
  const char* const texts[] = {"abc def", " \t\nabcdefgh 1", "abcde", "ab\tc", "(p \"x\" 1)", "  "};
  for (const char* full : texts) {
    const std::string whole(full);
    for (std::size_t k = 0; k <= whole.size(); ++k) {
      const std::string text = whole.substr(0, k);
      // Five characters for %5s and one for the terminating null.
      char expected[6] = {};
      int expected_n = -1;
      const int r = std::sscanf(text.c_str(), "%5s%n", expected, &expected_n);
      ScanCursor cursor(text.data(), text.data() + text.size());
      std::string_view word;
      const bool ok = cursor.readWord(5, &word);
      ASSERT_EQ(r == 1, ok) << "text [" << text << "]";
      if (ok) {
        EXPECT_EQ(std::string(expected), std::string(word)) << "text [" << text << "]";
        EXPECT_EQ(expected_n, cursor.pos() - text.data()) << "text [" << text << "]";
      }
    }
  }
}

TEST(ScanCursorTest, MessageCycleIsReadExactlyAsTheCLibraryScanReadsIt) {
  // Every prefix of these texts must be accepted or refused as "(%15s %ld " is, with the same
  // cycle.
  const char* const texts[] = {
      "(see_global 117 ((g r) 52.5 0) ((b) 0 0 0 0))",
      "(hear 0 referee kick_off_l)",
      "(hear -5 (p \"DRAVIN_base\" 2) \"w\")",
      "( \t see_global\n+42 x",
      "(see_global_long_word 5)",
      "(abcdefghijklmno 7)",
      "(hear 99999999999999999999999 referee)",
      "(hear x 3)",
      " (hear 3)",
  };
  for (const char* full : texts) {
    const std::string whole(full);
    for (std::size_t k = 0; k <= whole.size(); ++k) {
      const std::string text = whole.substr(0, k);
      // Fifteen characters and the null. "abcdefghijklmno" just fits and its cycle 7 is read;
      // "see_global_long_word" is cut after "see_global_long", and the number is then looked for
      // at "_word" and not found.
      char word[16];
      long expected = -7;
      // Counts the word and the number; the blank at the end of the format cannot make the scan
      // fail. The parenthesis at its start skips no white space, so " (hear 3)" is refused.
      const bool expected_ok = std::sscanf(text.c_str(), "(%15s %ld ", word, &expected) == 2;
      long cycle = -7;
      const bool ok = lumo::scanMessageCycle(text.c_str(), &cycle);
      ASSERT_EQ(expected_ok, ok) << "text [" << text << "]";
      if (ok) {
        EXPECT_EQ(expected, cycle) << "text [" << text << "]";
      }
    }
  }
}

TEST(ScanCursorTest, StopsAtTheEndOfAShorterRangeInsideALongerText) {
  // The characters after the range are digits: a reader that looked past the end would
  // read them into the number.
  const char text[] = "  -12.5e1 345 (p x";
  ScanCursor numbers(text, text + 5);  // "  -12"
  double d = 0.0;
  ASSERT_TRUE(numbers.readDouble(&d));
  EXPECT_EQ(-12.0, d);
  EXPECT_TRUE(numbers.atEnd());

  ScanCursor exponent(text, text + 8);  // "  -12.5e"
  // The "e" has no digits after it inside the range. It adds nothing to the value, which stays
  // -12.5, but it is consumed, so the cursor stands at the end.
  ASSERT_TRUE(exponent.readDouble(&d));
  EXPECT_EQ(-12.5, d);
  EXPECT_TRUE(exponent.atEnd());

  // The next character in the text is "5"; reading beyond the range would give 345.
  ScanCursor ints(text + 10, text + 12);  // "34"
  int i = 0;
  ASSERT_TRUE(ints.readInt(&i));
  EXPECT_EQ(34, i);

  // The range stops just before the "(" at index 14. The search must fail there and leave the
  // cursor at the end, where peek() gives a null character instead of the parenthesis behind it.
  ScanCursor find(text, text + 14);
  EXPECT_FALSE(find.skipTo('('));
  EXPECT_TRUE(find.atEnd());
  EXPECT_EQ('\0', find.peek());
  EXPECT_FALSE(find.literal("("));
}

TEST(ScanCursorTest, NonBlankTokenStopsAtBlankLimitOrEnd) {
  struct Case {
    const char* text;
    std::size_t end;
    std::size_t max;
    bool ok;
    const char* token;
  };
  // The second column is the length of the range, which may be shorter than the text: "abcdef" cut
  // at 3 gives "abc", while the limit of 4 gives "abcd". A blank at the start is refused, not
  // skipped as readWord does.
  const Case cases[] = {
      {"\"RIVAL\" 3", 9, 31, true, "\"RIVAL\""},
      {"\"AB\"\t3 g", 8, 31, true, "\"AB\"\t3"},  // only a blank ends the token
      {"abcdef", 6, 4, true, "abcd"},
      {"abcdef", 3, 31, true, "abc"},
      {" x", 2, 31, false, ""},
      {"", 0, 31, false, ""},
  };
  for (const Case& c : cases) {
    ScanCursor cursor(c.text, c.text + c.end);
    std::string_view token;
    ASSERT_EQ(c.ok, cursor.readNonBlank(c.max, &token)) << "text [" << c.text << "]";
    if (c.ok) {
      EXPECT_EQ(std::string_view(c.token), token) << "text [" << c.text << "]";
    }
  }
}

TEST(ScanCursorTest, LiteralsMatchCharacterByCharacterAndSpaceDirectivesSkipAnyWhiteSpace) {
  const char text[] = " \t((b) 1";
  ScanCursor cursor(text, text + std::strlen(text));
  // Tried on a copy, so the cursor used below is still at the start.
  EXPECT_FALSE(ScanCursor(cursor).literal("((b)"));  // a literal does not skip white space
  cursor.skipSpace();
  EXPECT_TRUE(cursor.literal("((b)"));
  cursor.skipSpace();
  EXPECT_EQ('1', cursor.peek());
  ScanCursor other(text + 2, text + 4);  // "(("
  // The range ends after two characters, so a literal of three must fail even though the text goes
  // on with the matching "b".
  EXPECT_FALSE(other.literal("((b"));
}

}  // namespace
