// Identification of the client framework.
#ifndef LUMO_CLIENT_VERSION_H
#define LUMO_CLIENT_VERSION_H

namespace lumo {

// The version of the client framework, "4.1.0": the version of the project as its build
// states it.
const char* version();

// The banner of the client framework, printed at start-up and at the top of the help text.
const char* copyright();

}  // namespace lumo

#endif
