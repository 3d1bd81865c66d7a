// The player_param message in both forms, each read from the defaults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "lumo/params/player_param.h"
#include "lumo/params/rcg_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = lumo_fuzz::messageText(data, size);
  lumo::PlayerParam& param = lumo::PlayerParam::instance();

  // The parameter set is process-wide and outlives the input, so it is reset before each reading;
  // otherwise values from an earlier message would remain wherever the next one sets nothing.
  param.setDefaultParam();
  param.parse(text.c_str(), 14.0);
  param.toStr();

  param.setDefaultParam();
  param.parse(text.c_str(), 7.0);
  lumo::player_params_t record;
  param.convertTo(record);
  param.convertFrom(record);
  return 0;
}
