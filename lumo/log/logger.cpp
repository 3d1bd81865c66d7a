/*
 * Turns debug calls into one-line text records and queues them in a shared string until they are
 * written to the log file. An add method first asks accepts(), then formats the cycle, the level,
 * a one-letter record type and the numbers, and appends the result with a newline. Nothing is
 * queued unless a file is open, a clock is set and the level matches, so open() and setLogFlag()
 * have to come before the first entry. flush() moves the queue to the file, and close(), open()
 * and the destructor go through it so that queued entries reach the file they were meant for.
 */
#include "lumo/log/logger.h"

#include <cmath>
#include <cstdarg>

#include "lumo/game/game_time.h"
#include "lumo/geometry/angle_deg.h"
#include "lumo/geometry/sector_2d.h"

namespace lumo {

namespace {

// The extra character holds the terminating zero, so snprintf can keep the full MAX_PREFIX_LENGTH
// characters.
constexpr std::size_t PREFIX_SIZE = Logger::MAX_PREFIX_LENGTH + 1;

// Filled shapes use the capital of the outline letter: 'c' is 2 past 'a', which gives 'C'. The
// letter passed in must be lower case.
char shapeLetter(char letter, bool fill) {
  return fill ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

Logger dlog;

Logger::Logger() : M_clock(), M_has_clock(false), M_file(), M_levels(0) {
  M_pending.reserve(RESERVED_SIZE);
  M_text_buffer[0] = '\0';
}

Logger::~Logger() { close(); }

// With a null time M_clock keeps its old value, but M_has_clock turns false and accepts() then
// rejects entries, so the stale cycle is not stamped on anything. The level bits are updated in
// either case: enabling 0x20 on top of 0x1 gives 0x21, and switching 0x1 off then leaves 0x20.
void Logger::setLogFlag(const GameTime* time, std::int32_t level, bool on) {
  M_has_clock = time != nullptr;
  if (time) {
    M_clock = *time;
  }
  if (on) {
    M_levels |= level;
  } else {
    M_levels &= ~level;
  }
}

void Logger::setTime(const GameTime& time) {
  M_clock = time;
  M_has_clock = true;
}

bool Logger::open(const std::string& path) {
  // Must come before the new file is installed, otherwise entries queued for the old file would be
  // written to the new one. If fopen then fails, M_file stays null and later entries are dropped
  // by accepts().
  close();
  M_file.reset(std::fopen(path.c_str(), "w"));
  return isOpen();
}

void Logger::close() {
  if (M_file) {
    // The flush has to precede the reset, because flush() discards the queue when M_file is null.
    flush();
    M_file.reset();
  }
}

void Logger::clear() { M_pending.clear(); }

void Logger::flush() {
  if (M_file && !M_pending.empty()) {
    // Write errors are ignored: the debug log must never stop the coach.
    std::fwrite(M_pending.data(), 1, M_pending.size(), M_file.get());
    // Hands the data on from the stdio buffer to the system, so flushed entries are not lost if
    // the process later crashes.
    std::fflush(M_file.get());
  }
  M_pending.clear();
}

// The colour is added straight to the queue rather than through the caller's fixed buffer, so its
// length is not limited by PREFIX_SIZE. No separator is inserted here: callers that pass a colour
// end their prefix with a blank. The newline is also added here, so a prefix that was cut short
// still ends its record.
void Logger::appendEntry(const char* prefix, const char* color) {
  M_pending += prefix;
  if (color) {
    M_pending += color;
  }
  M_pending += '\n';
}

// The cast matches the %ld used in the record formats, whatever integer type the clock returns.
long Logger::cycle() const { return static_cast<long>(M_clock.cycle()); }

void Logger::addText(std::int32_t level, const char* msg, ...) {
  if (!accepts(level)) {
    return;
  }

  // Formatting starts only after the level test, so a disabled entry costs no more than that test.
  // vsnprintf cuts the text to fit the member buffer and terminates it.
  va_list args;
  va_start(args, msg);
  std::vsnprintf(M_text_buffer, sizeof(M_text_buffer), msg, args);
  va_end(args);

  char header[32];
  std::snprintf(header, sizeof(header), "%ld %d M ", cycle(), level);

  M_pending += header;
  M_pending += M_text_buffer;
  M_pending += '\n';

  // The test runs after appending, so the queue may briefly exceed the threshold. One text entry
  // adds at most 31 + 2047 + 1 = 2079 characters, which on top of 24576 stays below the 32768
  // reserved at start.
  if (M_pending.size() > FLUSH_THRESHOLD) {
    flush();
  }
}

void Logger::addPoint(std::int32_t level, double x, double y, int r, int g, int b) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  // Colour components are expected in 0 to 255, where each takes two hex digits: 255, 0, 128
  // becomes #ff0080. The level is written as the caller gave it, not masked with the enabled
  // levels.
  std::snprintf(buf, sizeof(buf), "%ld %d p %.4f %.4f #%02x%02x%02x", cycle(), level, x, y, r, g,
                b);
  appendEntry(buf, nullptr);
}

void Logger::addPoint(std::int32_t level, double x, double y, const char* color) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  // The trailing blank separates the coordinates from the colour that appendEntry() adds; with a
  // null colour the record simply ends after it.
  std::snprintf(buf, sizeof(buf), "%ld %d p %.4f %.4f ", cycle(), level, x, y);
  appendEntry(buf, color);
}

void Logger::addLine(std::int32_t level, double x1, double y1, double x2, double y2, int r, int g,
                     int b) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d l %.4f %.4f %.4f %.4f #%02x%02x%02x", cycle(), level, x1,
                y1, x2, y2, r, g, b);
  appendEntry(buf, nullptr);
}

void Logger::addLine(std::int32_t level, double x1, double y1, double x2, double y2,
                     const char* color) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d l %.4f %.4f %.4f %.4f ", cycle(), level, x1, y1, x2, y2);
  appendEntry(buf, color);
}

void Logger::addArc(std::int32_t level, double x, double y, double radius,
                    const AngleDeg& start_angle, double span_angle, int r, int g, int b) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  // The last two numbers are the start angle and the sweep, both in degrees; the second is not an
  // end angle.
  std::snprintf(buf, sizeof(buf), "%ld %d a %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x", cycle(), level,
                x, y, radius, start_angle.degrees(), span_angle, r, g, b);
  appendEntry(buf, nullptr);
}

void Logger::addArc(std::int32_t level, double x, double y, double radius,
                    const AngleDeg& start_angle, double span_angle, const char* color) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d a %.4f %.4f %.4f %.4f %.4f ", cycle(), level, x, y,
                radius, start_angle.degrees(), span_angle);
  appendEntry(buf, color);
}

void Logger::addCircle(std::int32_t level, double x, double y, double radius, int r, int g, int b,
                       bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  // The record letter is chosen at run time, 'c' for an outline and 'C' for a filled circle, while
  // the number layout is the same for both.
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f #%02x%02x%02x", cycle(), level,
                shapeLetter('c', fill), x, y, radius, r, g, b);
  appendEntry(buf, nullptr);
}

void Logger::addCircle(std::int32_t level, double x, double y, double radius, const char* color,
                       bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f ", cycle(), level,
                shapeLetter('c', fill), x, y, radius);
  appendEntry(buf, color);
}

void Logger::addTriangle(std::int32_t level, double x1, double y1, double x2, double y2, double x3,
                         double y3, int r, int g, int b, bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x", cycle(),
                level, shapeLetter('t', fill), x1, y1, x2, y2, x3, y3, r, g, b);
  appendEntry(buf, nullptr);
}

void Logger::addTriangle(std::int32_t level, double x1, double y1, double x2, double y2, double x3,
                         double y3, const char* color, bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f ", cycle(), level,
                shapeLetter('t', fill), x1, y1, x2, y2, x3, y3);
  appendEntry(buf, color);
}

void Logger::addRect(std::int32_t level, double left, double top, double length, double width,
                     int r, int g, int b, bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  // The third and fourth numbers are extents, not the opposite corner, so a reader of the log has
  // to add them to left and top.
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f %.4f #%02x%02x%02x", cycle(), level,
                shapeLetter('r', fill), left, top, length, width, r, g, b);
  appendEntry(buf, nullptr);
}

void Logger::addRect(std::int32_t level, double left, double top, double length, double width,
                     const char* color, bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f %.4f ", cycle(), level,
                shapeLetter('r', fill), left, top, length, width);
  appendEntry(buf, color);
}

void Logger::addSector(std::int32_t level, double x, double y, double min_radius, double max_radius,
                       const AngleDeg& start_angle, double span_angle, int r, int g, int b,
                       bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f #%02x%02x%02x", cycle(),
                level, shapeLetter('s', fill), x, y, min_radius, max_radius, start_angle.degrees(),
                span_angle, r, g, b);
  appendEntry(buf, nullptr);
}

void Logger::addSector(std::int32_t level, double x, double y, double min_radius, double max_radius,
                       const AngleDeg& start_angle, double span_angle, const char* color,
                       bool fill) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d %c %.4f %.4f %.4f %.4f %.4f %.4f ", cycle(), level,
                shapeLetter('s', fill), x, y, min_radius, max_radius, start_angle.degrees(),
                span_angle);
  appendEntry(buf, color);
}

void Logger::addSector(std::int32_t level, const Sector2D& sector, int r, int g, int b, bool fill) {
  if (!accepts(level)) {
    return;
  }
  // Converts the sector's end angle to a sweep and leaves the formatting to the numeric overload,
  // which repeats the level test. Testing here as well avoids computing the span for a disabled
  // entry.
  addSector(level, sector.center().x, sector.center().y, sector.innerRadius(), sector.outerRadius(),
            sector.start(), sectorSpan(sector.start(), sector.end()), r, g, b, fill);
}

void Logger::addSector(std::int32_t level, const Sector2D& sector, const char* color, bool fill) {
  if (!accepts(level)) {
    return;
  }
  addSector(level, sector.center().x, sector.center().y, sector.innerRadius(), sector.outerRadius(),
            sector.start(), sectorSpan(sector.start(), sector.end()), color, fill);
}

// Builds the record by hand because the colour goes before the label, as in "(c #ff0000) text",
// whereas appendEntry() puts it last. The label is copied as plain text, so percent signs in it
// have no special meaning and its length is not cut. It should hold no newline, since that would
// split the record in two.
void Logger::addMessage(std::int32_t level, double x, double y, const char* msg, int r, int g,
                        int b) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d m %.4f %.4f ", cycle(), level, x, y);
  char color[PREFIX_SIZE];
  std::snprintf(color, sizeof(color), "#%02x%02x%02x", r, g, b);
  M_pending += buf;
  M_pending += "(c ";
  M_pending += color;
  M_pending += ") ";
  if (msg) {
    M_pending += msg;
  }
  M_pending += '\n';
}

void Logger::addMessage(std::int32_t level, double x, double y, const char* msg,
                        const char* color) {
  if (!accepts(level)) {
    return;
  }
  char buf[PREFIX_SIZE];
  std::snprintf(buf, sizeof(buf), "%ld %d m %.4f %.4f ", cycle(), level, x, y);
  M_pending += buf;
  // Without a colour the whole "(c ...)" group is left out, so the label directly follows the
  // coordinates.
  if (color) {
    M_pending += "(c ";
    M_pending += color;
    M_pending += ") ";
  }
  if (msg) {
    M_pending += msg;
  }
  M_pending += '\n';
}

// Finds the smaller angle between the two directions, then decides whether the sweep is that angle
// or the rest of the circle. From 170 to -170, d is -340, so start precedes end; n goes from 340
// to -20 and the result is 20. The reverse, from -170 to 170, gives 360 - 20 = 340.
double Logger::sectorSpan(const AngleDeg& start, const AngleDeg& end) {
  const double left = start.degrees();
  const double right = end.degrees();

  const double d = right - left;
  // True when the shorter way from start to end runs towards increasing angles; the second case
  // covers a pair that straddles the ±180 seam. Differences of exactly 0 or ±180 count as false,
  // which yields 360 and 180.
  const bool left_precedes = (0.0 < d && d < 180.0) || d < -180.0;

  double n = left - right;
  if (n < -360.0 || 360.0 < n) {
    n = std::fmod(n, 360.0);
  }
  // Brings the difference into -180 to 180, so that its absolute value is the smaller of the two
  // angles between the directions.
  if (n < -180.0) {
    n += 360.0;
  } else if (n > 180.0) {
    n -= 360.0;
  }

  return left_precedes ? std::fabs(n) : 360.0 - std::fabs(n);
}

}  // namespace lumo
