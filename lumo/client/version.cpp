#include "lumo/client/version.h"

// LUMO_VERSION comes from the build: the version of project() in the top CMakeLists.txt.
#ifndef LUMO_VERSION
#error "LUMO_VERSION must be defined by the build"
#endif

namespace lumo {

const char* version() { return LUMO_VERSION; }

const char* copyright() {
  return "******************************************************************\n"
         " lumo client framework " LUMO_VERSION
         "\n"
         " Copyright (C) the Korvel coach developers. All rights reserved.\n"
         "******************************************************************\n";
}

}  // namespace lumo
