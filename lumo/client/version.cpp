#include "lumo/client/version.h"

namespace lumo {

const char* version() { return "4.1.0"; }

const char* copyright() {
  return "******************************************************************\n"
         " lumo client framework 4.1.0\n"
         " Copyright (C) the Korvel coach developers. All rights reserved.\n"
         "******************************************************************\n";
}

}  // namespace lumo
