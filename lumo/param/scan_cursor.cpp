#include "lumo/param/scan_cursor.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace lumo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the text at p starts with word (lower case), ignoring case.
bool startsWithNoCase(const char* p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size()) {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(p[i]) != word[i]) {
      return false;
    }
  }
  return true;
}

// The C library's conversion of a number text that is too large or too small for
// std::from_chars to report a value (the rare path: overflow to infinity, underflow to zero).
double convertOutOfRange(const char* begin, const char* end, bool hex) {
  std::string text;
  text.reserve(static_cast<std::size_t>(end - begin) + 2);
  if (hex) {
    text += "0x";
  }
  text.append(begin, end);
  return std::strtod(text.c_str(), nullptr);
}

// Converts the digits of an unsigned number text [begin, end) (no sign, no "0x").
double convert(const char* begin, const char* end, bool hex) {
  double value = 0.0;
  const std::chars_format format = hex ? std::chars_format::hex : std::chars_format::general;
  const std::from_chars_result r = std::from_chars(begin, end, value, format);
  if (r.ec == std::errc::result_out_of_range) {
    return convertOutOfRange(begin, end, hex);
  }
  if (r.ec != std::errc()) {
    // Only "0x." has no digit at all; the C library reads it as zero.
    return 0.0;
  }
  return value;
}

// Moves p over an optional sign and a run of decimal digits of an exponent. Returns the
// position after the digits, or nullptr when no digit follows (the C library then still
// consumes the exponent letter and sign but leaves the exponent out of the value).
const char* exponentEnd(const char* p, const char* end) {
  if (p != end && (*p == '+' || *p == '-')) {
    ++p;
  }
  const char* digits = p;
  while (p != end && isDigit(*p)) {
    ++p;
  }
  return p == digits ? nullptr : p;
}

// Exact powers of ten: every one up to 1e22 is a double without rounding.
constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads an unsigned decimal number (digits, optional point and digits, optional complete
// exponent) at p; false when it has no digit. *scan_end is the end of what the C library's
// scan consumes: the value's text, and after it the letter and sign of an incomplete exponent
// ("1e", "1e+"), which the scan takes without using them. Once an exponent is complete, a
// following 'e' is not part of the number ("1e5e" reads "1e5"). The common short numbers of server
// messages are converted directly: a mantissa of at most 2^53 and a power of ten of at most 22 are
// both exact doubles, so one multiplication or division rounds exactly once, to the same double the
// C library gives. Anything else goes through std::from_chars.
bool readDecimal(const char* p, const char* end, double* value, const char** scan_end) {
  const char* q = p;
  std::uint64_t mantissa = 0;
  int significant = 0;  // digits in the mantissa, leading zeros not counted
  int exponent = 0;
  bool digits = false;
  bool exact = true;
  const auto digit = [&](char c, bool fraction) {
    digits = true;
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (mantissa != 0) {
        ++significant;
      }
      if (fraction) {
        --exponent;
      }
    } else {
      exact = false;
    }
  };
  while (q != end && isDigit(*q)) {
    digit(*q, false);
    ++q;
  }
  if (q != end && *q == '.') {
    ++q;
    while (q != end && isDigit(*q)) {
      digit(*q, true);
      ++q;
    }
  }
  if (!digits) {
    return false;
  }
  if (q != end && lower(*q) == 'e') {
    const char* e = q + 1;
    bool negative = false;
    if (e != end && (*e == '+' || *e == '-')) {
      negative = (*e == '-');
      ++e;
    }
    if (e != end && isDigit(*e)) {
      int n = 0;
      while (e != end && isDigit(*e)) {
        if (n < 10000) {
          n = n * 10 + (*e - '0');
        } else {
          exact = false;
        }
        ++e;
      }
      exponent += negative ? -n : n;
      q = e;
      *scan_end = q;
    } else {
      *scan_end = e;
    }
  } else {
    *scan_end = q;
  }

  if (exact && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    const double m = static_cast<double>(mantissa);
    *value = exponent < 0 ? m / POW10[-exponent] : m * POW10[exponent];
    return true;
  }
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(p, q, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    v = convertOutOfRange(p, q, false);
  }
  *value = v;
  return true;
}

}  // namespace

void ScanCursor::skipSpace() {
  const char* p = M_pos;
  while (p != M_end && isSpace(*p)) {
    ++p;
  }
  M_pos = p;
}

bool ScanCursor::literal(std::string_view chars) {
  for (const char c : chars) {
    if (M_pos == M_end || *M_pos != c) {
      return false;
    }
    ++M_pos;
  }
  return true;
}

bool ScanCursor::readDouble(double* value) {
  const char* const end = M_end;
  const char* p = M_pos;
  while (p != end && isSpace(*p)) {
    ++p;
  }
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = (*p == '-');
    ++p;
  }
  if (p == end) {
    return false;
  }

  double v = 0.0;
  const char c = lower(*p);
  if (c == 'i') {
    if (!startsWithNoCase(p, end, "inf")) {
      return false;
    }
    p += 3;
    // Once "inf" continues with an 'i', the whole word "infinity" must follow.
    if (p != end && lower(*p) == 'i') {
      if (!startsWithNoCase(p, end, "inity")) {
        return false;
      }
      p += 5;
    }
    v = std::numeric_limits<double>::infinity();
  } else if (c == 'n') {
    if (!startsWithNoCase(p, end, "nan")) {
      return false;
    }
    p += 3;
    v = std::numeric_limits<double>::quiet_NaN();
  } else if (c == '0' && end - p >= 2 && lower(p[1]) == 'x') {
    const char* const mantissa = p + 2;
    if (mantissa == end || !(isHexDigit(*mantissa) || *mantissa == '.')) {
      return false;
    }
    const char* q = mantissa;
    while (q != end && isHexDigit(*q)) {
      ++q;
    }
    if (q != end && *q == '.') {
      ++q;
      while (q != end && isHexDigit(*q)) {
        ++q;
      }
    }
    const char* value_end = q;
    if (q != end && lower(*q) == 'p') {
      const char* e = exponentEnd(q + 1, end);
      if (e != nullptr) {
        value_end = e;
        q = e;
      } else {
        q = q + 1;
        if (q != end && (*q == '+' || *q == '-')) {
          ++q;
        }
      }
    }
    v = convert(mantissa, value_end, true);
    p = q;
  } else {
    if (!isDigit(*p) && *p != '.') {
      return false;
    }
    const char* scan_end = nullptr;
    if (!readDecimal(p, end, &v, &scan_end)) {
      return false;
    }
    p = scan_end;
  }

  *value = negative ? -v : v;
  M_pos = p;
  return true;
}

bool ScanCursor::readInt(int* value) {
  long result = 0;
  if (!readLong(&result)) {
    return false;
  }
  // The C library stores the long into the int by keeping its low bits.
  *value = static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long>(result)));
  return true;
}

bool ScanCursor::readLong(long* value) {
  const char* p = M_pos;
  while (p != M_end && isSpace(*p)) {
    ++p;
  }
  bool negative = false;
  if (p != M_end && (*p == '+' || *p == '-')) {
    negative = (*p == '-');
    ++p;
  }
  if (p == M_end || !isDigit(*p)) {
    return false;
  }
  // Accumulate the magnitude, saturating like strtol at the limits of a long.
  const unsigned long limit =
      negative ? static_cast<unsigned long>(LONG_MAX) + 1UL : static_cast<unsigned long>(LONG_MAX);
  unsigned long magnitude = 0;
  bool overflow = false;
  while (p != M_end && isDigit(*p)) {
    const unsigned long digit = static_cast<unsigned long>(*p - '0');
    if (!overflow) {
      if (magnitude > (limit - digit) / 10UL) {
        overflow = true;
      } else {
        magnitude = magnitude * 10UL + digit;
      }
    }
    ++p;
  }
  long result = 0;
  if (overflow) {
    result = negative ? LONG_MIN : LONG_MAX;
  } else if (negative) {
    result = magnitude == static_cast<unsigned long>(LONG_MAX) + 1UL
                 ? LONG_MIN
                 : -static_cast<long>(magnitude);
  } else {
    result = static_cast<long>(magnitude);
  }
  *value = result;
  M_pos = p;
  return true;
}

bool ScanCursor::readWord(std::size_t max_length, std::string_view* token) {
  skipSpace();
  const char* p = M_pos;
  while (p != M_end && static_cast<std::size_t>(p - M_pos) < max_length && !isSpace(*p)) {
    ++p;
  }
  if (p == M_pos) {
    return false;
  }
  *token = std::string_view(M_pos, static_cast<std::size_t>(p - M_pos));
  M_pos = p;
  return true;
}

bool ScanCursor::readNonBlank(std::size_t max_length, std::string_view* token) {
  const std::size_t room = std::min(max_length, static_cast<std::size_t>(M_end - M_pos));
  const void* blank = std::memchr(M_pos, ' ', room);
  const std::size_t n =
      blank != nullptr ? static_cast<std::size_t>(static_cast<const char*>(blank) - M_pos) : room;
  if (n == 0) {
    return false;
  }
  *token = std::string_view(M_pos, n);
  M_pos += n;
  return true;
}

bool ScanCursor::skipTo(char c) {
  const void* found = std::memchr(M_pos, c, static_cast<std::size_t>(M_end - M_pos));
  M_pos = found != nullptr ? static_cast<const char*>(found) : M_end;
  return M_pos != M_end;
}

bool scanMessageCycle(const char* msg, long* cycle) {
  ScanCursor cursor(msg, msg + std::strlen(msg));
  return scanMessageCycle(&cursor, cycle);
}

bool scanMessageCycle(ScanCursor* cursor, long* cycle) {
  std::string_view word;
  return cursor->literal("(") && cursor->readWord(15, &word) && cursor->readLong(cycle);
}

}  // namespace lumo
