// The coach's link to a debug viewer: one text record of the coach's view per cycle.
#ifndef LUMO_COACH_COACH_DEBUG_CLIENT_H
#define LUMO_COACH_COACH_DEBUG_CLIENT_H

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lumo/geometry/circle_2d.h"
#include "lumo/geometry/rect_2d.h"
#include "lumo/geometry/segment_2d.h"
#include "lumo/geometry/triangle_2d.h"
#include "lumo/geometry/vector_2d.h"

namespace lumo {

class GlobalWorldModel;
class UDPSocket;

// Collects free text and simple shapes during a cycle and turns them, with the time and our
// side, into one record "((debug (format-version 3)) (time T) (s l c) ...)". The record is sent
// as a datagram to a debug server, written to the debug-client file "<dir>/<team>-coach.dcl", or
// both. Off (every add ignored) until a connection or the file is opened. Owns its socket and
// file. Not copyable. Single-threaded.
class CoachDebugClient {
 public:
  // Shapes of one kind kept per cycle; more are dropped.
  static constexpr std::size_t MAX_SHAPES = 50;

  CoachDebugClient();
  CoachDebugClient(const CoachDebugClient&) = delete;
  CoachDebugClient& operator=(const CoachDebugClient&) = delete;
  ~CoachDebugClient();

  // Opens the connection to the debug server; false (reported on stdout) when it fails.
  bool connect(const std::string& host, int port);
  // Opens (truncating) the debug-client file of team name in dir; false when it fails.
  bool open(const std::string& dir, const std::string& name);
  // Ends both outputs.
  void close();

  // Appends the formatted text and one "/" to the message of this cycle.
  void addMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void addLine(const Vector2D& from, const Vector2D& to);
  void addTriangle(const Triangle2D& triangle);
  void addRectangle(const Rect2D& rect);
  void addCircle(const Circle2D& circle);

  // Builds the record of this cycle, sends and writes it, then clears; nothing while off.
  void writeAll(const GlobalWorldModel& world);
  // Builds the record of this cycle into mainBuffer().
  void toStr(const GlobalWorldModel& world);
  // Sends the record to the debug server, if connected.
  void send();
  // Writes the record of cycle to the debug-client file, if open.
  void write(long cycle);
  // Drops what was collected in this cycle.
  void clear();

  bool isOn() const { return M_on; }
  bool isServerMode() const { return M_server_mode; }
  bool isWriteMode() const { return M_write_mode; }
  const std::string& mainBuffer() const { return M_main_buffer; }
  const std::string& message() const { return M_message; }
  const std::vector<Segment2D>& lines() const { return M_lines; }

 private:
  bool M_on;
  bool M_server_mode;
  std::shared_ptr<UDPSocket> M_socket;
  std::ofstream M_out;
  bool M_write_mode;
  std::string M_main_buffer;
  int M_target_unum;
  Vector2D M_target_point;
  std::string M_message;
  std::vector<Segment2D> M_lines;
  std::vector<Triangle2D> M_triangles;
  std::vector<Rect2D> M_rectangles;
  std::vector<Circle2D> M_circles;
  // Where addMessage formats its text (longer text is cut at its size).
  std::vector<char> M_format_buffer;
};

}  // namespace lumo

#endif
