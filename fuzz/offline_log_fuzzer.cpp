// The offline client log: the input is written as a log file and replayed from start to end
// by a fresh team coach in offline mode, with every debug trace and the debug-client file on,
// as "korvel_coach --offline_client_mode" would replay it. This reaches every reply analyser
// (init, ok, error, warning, score, change_player_type) in a reproducible order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_coach.h"
#include "lumo/client/basic_client.h"
#include "tests/support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lumo_test::ScratchDir dir;
  const std::string log_path = dir.file("DRAVIN_base-coach.ocl");
  if (!lumo_test::writeWholeFile(log_path, data, size)) {
    std::abort();
  }

  std::vector<const char*> argv = {"korvel_coach",
                                   "--offline_client_mode",
                                   "--team_name",
                                   "DRAVIN_base",
                                   "--use_team_graphic",
                                   "on",
                                   "--debug_server_logging",
                                   "--log_dir",
                                   dir.path().c_str()};
  for (const char* const* o = lumo_fuzz::debugOptions(); *o; ++o) {
    argv.push_back(*o);
  }
  argv.push_back(nullptr);

  lumo::BasicClient client;
  lumo_fuzz::FuzzCoach coach;
  if (!coach.init(&client, static_cast<int>(argv.size()) - 1, argv.data())) {
    std::abort();
  }
  client.run(&coach);
  return 0;
}
