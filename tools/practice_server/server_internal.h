// Helpers shared by the source files of the practice server's PracticeServer.
#ifndef PRACTICE_SERVER_SERVER_INTERNAL_H
#define PRACTICE_SERVER_SERVER_INTERNAL_H

#include <chrono>
#include <string>

#include "tools/practice_server/server.h"

namespace practice {
namespace detail {

constexpr std::size_t RECV_SIZE = 65536;

inline double elapsedUs(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Whole milliseconds left until `deadline`, rounded up; 0 when it has passed.
inline int msUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    return 0;
  }
  return static_cast<int>((left.count() + 999) / 1000);
}

// The first word after the opening parenthesis of a command.
inline std::string commandHead(const std::string& text) {
  if (text.empty() || text[0] != '(') {
    return "";
  }
  std::size_t end = 1;
  while (end < text.size() && text[end] != ' ' && text[end] != '(' && text[end] != ')' &&
         text[end] != '"') {
    ++end;
  }
  return text.substr(1, end - 1);
}

inline bool isRefusal(const std::string& reply) {
  return reply.rfind("(error", 0) == 0 || reply.rfind("(warning", 0) == 0;
}

}  // namespace detail
}  // namespace practice

#endif
