// The server_param message in both forms: each input is read as the named (version 8 and
// later) and as the positional (version 7) message, starting from the defaults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "lumo/params/rcg_records.h"
#include "lumo/params/server_param.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = lumo_fuzz::messageText(data, size);
  lumo::ServerParam& param = lumo::ServerParam::instance();

  param.setDefaultParam();
  param.parse(text.c_str(), 14.0);
  param.dashDirRate(45.0);
  param.toStr();

  param.setDefaultParam();
  param.parse(text.c_str(), 7.0);
  param.dashDirRate(-135.0);
  lumo::server_params_t record;
  param.convertTo(record);
  param.convertFrom(record);
  return 0;
}
