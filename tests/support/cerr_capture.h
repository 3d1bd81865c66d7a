// Collects what is written to std::cerr while it lives (tests only).
#ifndef LUMO_TESTS_SUPPORT_CERR_CAPTURE_H
#define LUMO_TESTS_SUPPORT_CERR_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace lumo_test {

class CerrCapture {
 public:
  CerrCapture() : M_old(std::cerr.rdbuf(M_buf.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(M_old); }
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;

  std::string text() const { return M_buf.str(); }

 private:
  std::ostringstream M_buf;
  std::streambuf* M_old;
};

}  // namespace lumo_test

#endif
