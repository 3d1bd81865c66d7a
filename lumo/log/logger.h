// The per-cycle debug log of the coach.
//
// `Logger` collects free text lines and drawing records (points, lines, arcs, circles,
// triangles, rectangles, sectors, labels) into its pending buffer and writes them
// to its file when the coach ends a decision cycle (`flush`), or earlier when text entries push
// the buffer past FLUSH_THRESHOLD characters. Each entry carries a level bit mask and is kept
// only when a file is open, the level shares a bit with the enabled levels and a clock is set.
//
// There is one instance, `dlog`. It owns its file (closed by `close` or the destructor) and
// keeps its own copy of the time it stamps on entries: the owner of the clock (the coach
// agent) hands it over with `setLogFlag` and again with `setTime` whenever the clock moves, so
// the logger never points into an object that may be gone before it.
// All its state is its own. Single-threaded: not guarded.
#ifndef LUMO_LOG_LOGGER_H
#define LUMO_LOG_LOGGER_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "lumo/game/game_time.h"

namespace lumo {

class AngleDeg;
class Sector2D;

class Logger {
 public:
  // Level flags, one per debug option of the coach. Level -1 matches any enabled flag.
  static constexpr std::int32_t SYSTEM = 0x1;
  static constexpr std::int32_t SENSOR = 0x2;
  static constexpr std::int32_t WORLD = 0x4;
  static constexpr std::int32_t ACTION = 0x8;
  static constexpr std::int32_t INTERCEPT = 0x10;
  static constexpr std::int32_t KICK = 0x20;
  static constexpr std::int32_t HOLD = 0x40;
  static constexpr std::int32_t DRIBBLE = 0x80;
  static constexpr std::int32_t PASS = 0x100;
  static constexpr std::int32_t CROSS = 0x200;
  static constexpr std::int32_t SHOOT = 0x400;
  static constexpr std::int32_t CLEAR = 0x800;
  static constexpr std::int32_t BLOCK = 0x1000;
  static constexpr std::int32_t MARK = 0x2000;
  static constexpr std::int32_t POSITIONING = 0x4000;
  static constexpr std::int32_t ROLE = 0x8000;
  static constexpr std::int32_t PLAN = 0x10000;
  static constexpr std::int32_t TEAM = 0x20000;
  static constexpr std::int32_t COMMUNICATION = 0x40000;
  static constexpr std::int32_t ANALYZER = 0x80000;
  static constexpr std::int32_t ACTION_CHAIN = 0x100000;

  // Room reserved for the pending entries at start.
  static constexpr std::size_t RESERVED_SIZE = 32768;
  // A text entry that leaves more pending characters than this writes them out at once.
  static constexpr std::size_t FLUSH_THRESHOLD = 24576;
  // Free text is cut to this many characters.
  static constexpr std::size_t MAX_TEXT_LENGTH = 2047;
  // The numeric prefix of a drawing entry is cut to this many characters.
  static constexpr std::size_t MAX_PREFIX_LENGTH = 127;

  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Takes a copy of `*time` as the time stamped on later entries (always, also when switching
  // off; null leaves no time, and entries are dropped until one is set) and sets (on) or
  // clears (off) the bits of `level` in the enabled levels.
  void setLogFlag(const GameTime* time, std::int32_t level, bool on);
  // The time stamped on later entries, from now on.
  void setTime(const GameTime& time);

  // Opens `path` for writing, truncating it, in place of any file open before (which is
  // flushed and closed first). Returns whether the file is open; reports nothing.
  bool open(const std::string& path);
  // Flushes and closes the file, if one is open.
  void close();
  bool isOpen() const { return M_file != nullptr; }

  std::int32_t levels() const { return M_levels; }

  // Drops the pending entries without writing them.
  void clear();
  // Writes the pending entries to the open file, if any, and empties the buffer in every case.
  void flush();

  void addText(std::int32_t level, const char* msg, ...) __attribute__((format(printf, 3, 4)));

  void addPoint(std::int32_t level, double x, double y, int r, int g, int b);
  void addPoint(std::int32_t level, double x, double y, const char* color = nullptr);

  void addLine(std::int32_t level, double x1, double y1, double x2, double y2, int r, int g, int b);
  void addLine(std::int32_t level, double x1, double y1, double x2, double y2,
               const char* color = nullptr);

  // An arc from `start_angle` sweeping `span_angle` degrees.
  void addArc(std::int32_t level, double x, double y, double radius, const AngleDeg& start_angle,
              double span_angle, int r, int g, int b);
  void addArc(std::int32_t level, double x, double y, double radius, const AngleDeg& start_angle,
              double span_angle, const char* color = nullptr);

  void addCircle(std::int32_t level, double x, double y, double radius, int r, int g, int b,
                 bool fill = false);
  void addCircle(std::int32_t level, double x, double y, double radius, const char* color = nullptr,
                 bool fill = false);

  void addTriangle(std::int32_t level, double x1, double y1, double x2, double y2, double x3,
                   double y3, int r, int g, int b, bool fill = false);
  void addTriangle(std::int32_t level, double x1, double y1, double x2, double y2, double x3,
                   double y3, const char* color = nullptr, bool fill = false);

  // A rectangle from its corner with the smallest coordinates and its extents along x and y.
  void addRect(std::int32_t level, double left, double top, double length, double width, int r,
               int g, int b, bool fill = false);
  void addRect(std::int32_t level, double left, double top, double length, double width,
               const char* color = nullptr, bool fill = false);

  void addSector(std::int32_t level, double x, double y, double min_radius, double max_radius,
                 const AngleDeg& start_angle, double span_angle, int r, int g, int b,
                 bool fill = false);
  void addSector(std::int32_t level, double x, double y, double min_radius, double max_radius,
                 const AngleDeg& start_angle, double span_angle, const char* color = nullptr,
                 bool fill = false);
  // A sector shape, logged with its start angle and the span swept to its end angle.
  void addSector(std::int32_t level, const Sector2D& sector, int r, int g, int b,
                 bool fill = false);
  void addSector(std::int32_t level, const Sector2D& sector, const char* color = nullptr,
                 bool fill = false);

  // A text label placed on the field.
  void addMessage(std::int32_t level, double x, double y, const char* msg, int r, int g, int b);
  void addMessage(std::int32_t level, double x, double y, const char* msg,
                  const char* color = nullptr);

  // The angle swept from `start` to `end` in the direction of increasing angle, in (0, 360];
  // equal angles give 360.
  static double sectorSpan(const AngleDeg& start, const AngleDeg& end);

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  bool accepts(std::int32_t level) const {
    return M_file && (level & M_levels) != 0 && M_has_clock;
  }
  long cycle() const;

  // Appends a numeric prefix, the colour text when given, and the line end.
  void appendEntry(const char* prefix, const char* color);

  GameTime M_clock;
  bool M_has_clock;  // false until a time is set
  std::unique_ptr<std::FILE, FileCloser> M_file;
  std::int32_t M_levels;
  // Pending entries, each ending with a newline.
  std::string M_pending;
  // Free text of addText is formatted here.
  char M_text_buffer[MAX_TEXT_LENGTH + 1];
};

// The process-wide debug logger. An object that writes to it from its destructor (the coach
// agent does) must be destroyed before the end of main, e.g. be a local of main.
extern Logger dlog;

}  // namespace lumo

#endif
