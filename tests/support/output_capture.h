// OutputCapture: collects what the process writes to its standard error stream, and to its
// standard output when asked, while it lives. The descriptors 2 and 1 themselves are sent into
// files of a scratch directory, so std::cerr and std::cout, the C streams stderr and stdout and
// any direct write are all caught, in the order written. Captures nest: the inner one takes the
// text while it lives. Header only. Single-threaded (other threads may write meanwhile).
#ifndef LUMO_TESTS_SUPPORT_OUTPUT_CAPTURE_H
#define LUMO_TESTS_SUPPORT_OUTPUT_CAPTURE_H

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

#include "tests/support/scratch_dir.h"

namespace lumo_test {

class OutputCapture {
 public:
  enum Streams { STDERR = 1, STDOUT = 2, BOTH = STDERR | STDOUT };

  explicit OutputCapture(Streams streams = STDERR)
      : M_err(2, (streams & STDERR) != 0 ? M_dir.file("stderr") : std::string()),
        M_out(1, (streams & STDOUT) != 0 ? M_dir.file("stdout") : std::string()) {
    flushAll();
    M_err.start();
    M_out.start();
  }
  ~OutputCapture() { stop(); }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // What was written so far to the standard error stream (empty when it is not captured).
  std::string err() const {
    flushAll();
    return M_err.text();
  }
  // What was written so far to the standard output (empty when it is not captured).
  std::string out() const {
    flushAll();
    return M_out.text();
  }

  // Ends the capture: the streams write where they wrote before. The texts stay readable.
  void stop() {
    flushAll();
    M_out.stop();
    M_err.stop();
  }

 private:
  // One descriptor sent into a file while the redirection is on.
  class Redirect {
   public:
    Redirect(int fd, std::string path) : M_fd(fd), M_path(std::move(path)) {}
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

    void start() {
      if (M_path.empty()) {
        return;
      }
      const int file = ::open(M_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0) {
        return;
      }
      M_saved = ::dup(M_fd);
      ::dup2(file, M_fd);
      ::close(file);
    }
    void stop() {
      if (M_saved >= 0) {
        ::dup2(M_saved, M_fd);
        ::close(M_saved);
        M_saved = -1;
      }
    }
    std::string text() const { return M_path.empty() ? std::string() : readWholeFile(M_path); }

   private:
    int M_fd;
    std::string M_path;
    int M_saved = -1;
  };

  static void flushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }

  ScratchDir M_dir;  // first: the redirections write into it
  Redirect M_err;
  Redirect M_out;
};

// What f writes to the standard error stream.
template <typename F>
std::string stderrOf(F&& f) {
  OutputCapture capture;
  f();
  return capture.err();
}

// What f writes to the standard output.
template <typename F>
std::string stdoutOf(F&& f) {
  OutputCapture capture(OutputCapture::STDOUT);
  f();
  return capture.out();
}

}  // namespace lumo_test

#endif
