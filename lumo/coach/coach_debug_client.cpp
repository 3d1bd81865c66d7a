/*
 * Collects messages and shapes during a cycle and turns them into one parenthesised text record
 * for a UDP debug server, a file or both. Adding does nothing until connect or open has succeeded.
 * Once per cycle writeAll builds the record, sends it, writes it and clears the collection. The
 * steps share M_main_buffer: send and write pass on whatever toStr built last, so toStr has to run
 * before them.
 */
#include "lumo/coach/coach_debug_client.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "lumo/coach/coach_config.h"
#include "lumo/network/udp_socket.h"
#include "lumo/world/global_world_model.h"

namespace lumo {

namespace {

// Only a starting capacity; the strings may grow past it. The next constant is a real limit: one
// addMessage call keeps at most 32767 characters plus the ending zero.
constexpr std::size_t BUFFER_RESERVE = 8192;
constexpr std::size_t MESSAGE_BUFFER_SIZE = 32768;

// Appends value rounded to a multiple of 0.001 with six significant digits.
void appendCoord(std::string& to, double value) {
  char buf[64];
  // 12.34567 becomes 12345.67, rounds to 12346 and prints as 12.346. From 1000 upwards the six
  // digits of %g are the tighter limit: 1234.567 prints as 1234.57.
  std::snprintf(buf, sizeof(buf), "%g", std::round(value / 0.001) * 0.001);
  to += buf;
}

void appendPoint(std::string& to, const Vector2D& p) {
  appendCoord(to, p.x);
  to += ' ';
  appendCoord(to, p.y);
}

}  // namespace

CoachDebugClient::CoachDebugClient()
    : M_on(false),
      M_server_mode(false),
      M_write_mode(false),
      M_target_unum(-1),
      M_target_point(Vector2D::INVALIDATED),
      M_format_buffer(MESSAGE_BUFFER_SIZE, '\0') {
  // clear() keeps the capacity, so the reserved space serves later cycles too. The shape vectors
  // never reallocate, because the add methods stop at MAX_SHAPES.
  M_main_buffer.reserve(BUFFER_RESERVE);
  M_message.reserve(BUFFER_RESERVE);
  M_lines.reserve(MAX_SHAPES);
  M_triangles.reserve(MAX_SHAPES);
  M_rectangles.reserve(MAX_SHAPES);
  M_circles.reserve(MAX_SHAPES);
}

CoachDebugClient::~CoachDebugClient() { close(); }

// UDP has no handshake, so true means the socket is open, not that a server is listening. A
// failure leaves M_on alone, so recording to an already open file goes on.
bool CoachDebugClient::connect(const std::string& host, int port) {
  M_socket = std::make_shared<UDPSocket>(host.c_str(), port);
  if (M_socket->isOpen()) {
    M_on = true;
    M_server_mode = true;
    return true;
  }
  // The report text carries the fixed number 188, whatever line this code is on.
  std::cout << "coach_debug_client " << 188 << ":cannot connect to the debug server host=[" << host
            << "] port=[" << port << "]" << std::endl;
  M_socket.reset();
  M_server_mode = false;
  return false;
}

bool CoachDebugClient::open(const std::string& dir, const std::string& name) {
  if (M_out.is_open()) {
    M_out.close();
  }
  const std::string path = coachFilePath(dir, name, ".dcl");
  // Drops error flags left by earlier use of the stream before it is opened again.
  M_out.clear();
  M_out.open(path, std::ios::out | std::ios::trunc);
  if (!M_out.is_open()) {
    return false;
  }
  M_on = true;
  M_write_mode = true;
  return true;
}

// Can be called repeatedly, and the destructor relies on it. Shapes and messages not yet passed
// through writeAll are not output.
void CoachDebugClient::close() {
  if (M_server_mode && M_socket) {
    M_socket.reset();
  }
  if (M_out.is_open()) {
    M_out.flush();
    M_out.close();
  }
  M_write_mode = false;
  M_on = false;
}

// Calls with "n=%d", 3 and then "ok" leave the message "n=3/ok/".
void CoachDebugClient::addMessage(const char* format, ...) {
  if (!M_on) {
    return;
  }
  va_list args;
  va_start(args, format);
  std::vsnprintf(M_format_buffer.data(), M_format_buffer.size(), format, args);
  va_end(args);
  M_message += M_format_buffer.data();
  M_message += '/';
}

// The 51st line of a cycle is dropped silently. Each kind of shape has its own count, so 50 lines
// still leave room for 50 circles.
void CoachDebugClient::addLine(const Vector2D& from, const Vector2D& to) {
  if (M_on && M_lines.size() < MAX_SHAPES) {
    M_lines.emplace_back(from, to);
  }
}

void CoachDebugClient::addTriangle(const Triangle2D& triangle) {
  if (M_on && M_triangles.size() < MAX_SHAPES) {
    M_triangles.push_back(triangle);
  }
}

void CoachDebugClient::addRectangle(const Rect2D& rect) {
  if (M_on && M_rectangles.size() < MAX_SHAPES) {
    M_rectangles.push_back(rect);
  }
}

void CoachDebugClient::addCircle(const Circle2D& circle) {
  if (M_on && M_circles.size() < MAX_SHAPES) {
    M_circles.push_back(circle);
  }
}

void CoachDebugClient::writeAll(const GlobalWorldModel& world) {
  if (!M_on) {
    return;
  }
  toStr(world);
  if (M_server_mode) {
    send();
  }
  // The cycle number stands still while the clock is stopped, so those records would repeat one
  // step number in the file. They are sent to the server but not written.
  if (M_write_mode && world.time().stopped() == 0) {
    write(static_cast<long>(world.time().cycle()));
  }
  clear();
}

// Reads the collection without clearing it, so a second call gives the same record. With nothing
// collected, cycle 120 on the left side gives "((debug (format-version 3)) (time 120) (s l c))".
void CoachDebugClient::toStr(const GlobalWorldModel& world) {
  std::string& s = M_main_buffer;
  s.clear();
  s += "((debug (format-version 3)) (time ";
  s += std::to_string(world.time().cycle());
  s += ')';
  s += (world.ourSide() == LEFT ? " (s l c)" : " (s r c)");

  // -1 is the "no target" mark that the constructor and clear() set.
  if (M_target_unum != -1) {
    s += " (target-teammate ";
    s += std::to_string(M_target_unum);
    s += ')';
  }
  if (M_target_point.x != Vector2D::ERROR_VALUE && M_target_point.y != Vector2D::ERROR_VALUE) {
    s += " (target-point ";
    appendPoint(s, M_target_point);
    s += ')';
  }
  if (!M_message.empty()) {
    s += " (message \"";
    s += M_message;
    s += "\")";
  }
  for (const Segment2D& l : M_lines) {
    s += " (line ";
    appendPoint(s, l.start());
    s += ' ';
    appendPoint(s, l.end());
    s += ')';
  }
  for (const Triangle2D& t : M_triangles) {
    s += " (tri ";
    appendPoint(s, t.p1());
    s += ' ';
    appendPoint(s, t.p2());
    s += ' ';
    appendPoint(s, t.p3());
    s += ')';
  }
  for (const Rect2D& r : M_rectangles) {
    s += " (rect ";
    // A rectangle is written as two opposite corners, not as a corner and a size.
    appendPoint(s, r.corner());
    s += ' ';
    appendCoord(s, r.maxX());
    s += ' ';
    appendCoord(s, r.maxY());
    s += ')';
  }
  for (const Circle2D& c : M_circles) {
    s += " (circle ";
    appendPoint(s, c.center());
    s += ' ';
    appendCoord(s, c.radius());
    s += ')';
  }
  s += ')';
}

// A failed send is reported and its record is not retried; the connection is kept, so the next
// cycle tries again.
void CoachDebugClient::send() {
  if (!M_server_mode || !M_socket) {
    return;
  }
  // The datagram carries the record's terminating zero byte.
  if (M_socket->send(M_main_buffer.c_str(), M_main_buffer.size() + 1) == -1) {
    std::cerr << "debug server send error" << std::endl;
  }
}

void CoachDebugClient::write(long cycle) {
  if (!M_out.is_open()) {
    return;
  }
  // No printf is involved, so both percent signs reach the file: "%% step 120". The flush after
  // each record keeps finished cycles on disk if the program dies later.
  M_out << "%% step " << cycle << '\n' << "%% debug [" << M_main_buffer << "]" << '\n';
  M_out.flush();
}

void CoachDebugClient::clear() {
  M_main_buffer.clear();
  M_message.clear();
  M_target_unum = -1;
  M_target_point = Vector2D::INVALIDATED;
  M_lines.clear();
  M_triangles.clear();
  M_rectangles.clear();
  M_circles.clear();
}

}  // namespace lumo
