#include "tools/real_match/match_runner.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "tools/common/process.h"
#include "tools/common/whole_file.h"
#include "tools/real_match/fault_relay.h"

namespace real_match {

namespace {

using Clock = std::chrono::steady_clock;

// What a practice team prints once all its players have their init reply.
const char* const TEAM_READY_TEXT = "players connected";

// The longest a match may take before its programs are killed: a guard against a hung run,
// never reached by a working one.
int guardMsec(const MatchSetup& setup) {
  const int cycles = setup.half_time * 10 * 2 + setup.extra_half_time * 10 * setup.extra_halfs +
                     (setup.penalty_shoot_outs ? 2500 : 0) + setup.kick_off_wait + 100;
  return setup.synch ? 60000 + cycles * 50 : 30000 + cycles * 150;
}

std::string str(int v) { return std::to_string(v); }
std::string onOff(bool v) { return v ? "true" : "false"; }

// The last cycle of a global view in the coach's offline log, or -1.
long lastSeenCycle(const std::string& ocl_path) {
  const std::string text = tool_common::readWholeFile(ocl_path);
  const std::string key = "(see_global ";
  const std::size_t at = text.rfind(key);
  if (at == std::string::npos) {
    return -1;
  }
  return std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

SimulatorPorts freeSimulatorPorts() {
  SimulatorPorts ports;
  const std::vector<int> got = tool_common::freeUdpPorts(3);
  if (got.size() == 3) {
    ports.player = got[0];
    ports.offline_coach = got[1];
    ports.online_coach = got[2];
  }
  return ports;
}

std::vector<std::string> simulatorArgs(const MatchSetup& s, const SimulatorPorts& ports) {
  const std::string dir = s.out_dir;
  std::vector<std::string> args = {
      s.rcssserver,
      "server::port=" + str(ports.player),
      "server::coach_port=" + str(ports.offline_coach),
      "server::olcoach_port=" + str(ports.online_coach),
      "server::coach=false",
      "server::synch_mode=" + onOff(s.synch),
      "server::auto_mode=true",
      "server::kick_off_wait=" + str(s.kick_off_wait),
      "server::connect_wait=600",
      "server::game_over_wait=20",
      "server::half_time=" + str(s.half_time),
      "server::nr_normal_halfs=2",
      "server::nr_extra_halfs=" + str(s.extra_halfs),
      "server::extra_half_time=" + str(s.extra_half_time),
      "server::penalty_shoot_outs=" + onOff(s.penalty_shoot_outs),
      "server::fullstate_l=true",
      "server::fullstate_r=true",
      "server::game_logging=true",
      "server::game_log_version=5",
      "server::game_log_dir=" + dir,
      "server::game_log_fixed=true",
      "server::game_log_fixed_name=match",
      "server::game_log_dated=false",
      "server::game_log_compression=0",
      "server::text_logging=true",
      "server::text_log_dir=" + dir,
      "server::text_log_fixed=true",
      "server::text_log_fixed_name=match",
      "server::text_log_dated=false",
      "server::text_log_compression=0",
      "server::keepaway_logging=false",
      "server::verbose=false",
      "player::player_types=" + str(s.player_types),
      "player::subs_max=" + str(s.subs_max),
      "player::pt_max=" + str(s.pt_max),
      "player::allow_mult_default_type=" + onOff(s.allow_mult_default_type),
      "player::random_seed=" + str(s.seed),
      "CSVSaver::save=false"};
  args.insert(args.end(), s.server_args.begin(), s.server_args.end());
  return args;
}

MatchRun runMatch(const MatchSetup& given) {
  // The programs run in the output folder: their paths must not depend on ours.
  MatchSetup s = given;
  for (std::string* path : {&s.rcssserver, &s.coach, &s.team, &s.out_dir}) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, ec);
    if (!ec) {
      *path = absolute.string();
    }
  }
  MatchRun run;
  std::error_code ec;
  std::filesystem::create_directories(s.out_dir, ec);
  const std::string dir = s.out_dir;
  run.rcg = dir + "/match.rcg";
  run.rcl = dir + "/match.rcl";
  run.server_out = dir + "/rcssserver_out.txt";
  run.server_err = dir + "/rcssserver_err.txt";
  run.coach_out = dir + "/coach_out.txt";
  run.coach_err = dir + "/coach_err.txt";
  run.coach_ocl = dir + "/" + s.our_team + "-coach.ocl";
  run.left_team_out = dir + "/left_team_out.txt";
  run.right_team_out = dir + "/right_team_out.txt";

  const SimulatorPorts ports = freeSimulatorPorts();
  const int player_port = ports.player;
  const int coach_port = ports.online_coach;
  if (player_port <= 0 || coach_port <= 0) {
    run.failure = "no free UDP port";
    return run;
  }

  const auto start = Clock::now();
  const int guard = guardMsec(s);
  tool_common::Process server, left, right, coach;
  // The simulator writes its configuration files under HOME: a private one per match.
  if (!server.start(simulatorArgs(s, ports), run.server_out, run.server_err, dir,
                    {"HOME=" + dir})) {
    run.failure = "the simulator did not start";
    return run;
  }
  // The simulator prints nothing unbuffered before its port is open: give it a moment and
  // let the teams' own waiting cover the rest.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // The first team in is the left one: the right team starts once the left one is in. Ours
  // plays on setup.side; the other one brings its own coach and its plan.
  const std::string port = str(player_port);
  const bool ours_left = s.side != 'r';
  const auto teamArgs = [&](bool ours, const std::string& seed) {
    std::vector<std::string> args = {
        s.team, "--port", port, "--team", ours ? s.our_team : s.their_team, "--seed", seed};
    args.insert(args.end(), s.team_args.begin(), s.team_args.end());
    if (ours) {
      args.insert(args.end(), s.our_team_args.begin(), s.our_team_args.end());
    } else {
      args.insert(args.end(), {"--coach-port", str(coach_port)});
      if (!s.their_plan.empty()) {
        args.insert(args.end(), {"--coach-plan", s.their_plan});
      }
    }
    return args;
  };
  const std::string seed_l = str(s.seed * 2 + 1), seed_r = str(s.seed * 2 + 2);
  left.start(teamArgs(ours_left, seed_l), run.left_team_out, dir + "/left_team_err.txt", dir);
  if (!tool_common::waitForText(run.left_team_out, TEAM_READY_TEXT, 15000)) {
    run.failure = "the left practice team did not connect";
    return run;
  }
  right.start(teamArgs(!ours_left, seed_r), run.right_team_out, dir + "/right_team_err.txt", dir);

  // The simulator refuses a coach whose team has no player in yet (no_such_team): with ours on
  // the right, the coach waits for it. The kick-off comes kick_off_wait steps after that.
  if (!ours_left && !s.late_coach &&
      !tool_common::waitForText(run.right_team_out, TEAM_READY_TEXT, 15000)) {
    run.failure = "the right practice team did not connect";
    return run;
  }

  if (s.late_coach) {
    if (!tool_common::waitForText(run.right_team_out, TEAM_READY_TEXT, 15000)) {
      run.failure = "the right practice team did not connect";
      return run;
    }
    // All 22 are in: the simulator counts kick_off_wait steps of about 50 ms each, then kicks
    // off. The coach comes in a few steps before that.
    const int steps_left = 8;
    const int wait_ms = std::max(0, (s.kick_off_wait - steps_left) * 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
  }

  // With faults the coach talks to the relay, which passes on to the simulator's coach port.
  std::unique_ptr<FaultRelay> relay;
  int coach_to = coach_port;
  if (s.faulty()) {
    FaultRelayOptions faults;
    faults.seed = static_cast<std::uint64_t>(s.seed);
    faults.drop_to_server = s.drop_to_server;
    faults.drop_to_client = s.drop_to_coach;
    faults.duplicate = s.duplicate;
    faults.max_delay_msec = s.max_delay_msec;
    relay = std::make_unique<FaultRelay>(coach_port, faults);
    std::string error;
    if (!relay->start(&error)) {
      run.failure = "the fault relay did not start: " + error;
      return run;
    }
    coach_to = relay->port();
  }

  std::vector<std::string> coach_args = {s.coach,
                                         "--host",
                                         "127.0.0.1",
                                         "--port",
                                         str(coach_to),
                                         "--team_name",
                                         s.our_team,
                                         "--version",
                                         str(s.protocol),
                                         "--use_team_graphic",
                                         "on",
                                         "--offline_logging",
                                         "on",
                                         "--server_wait_seconds",
                                         str(s.server_wait_seconds),
                                         "--log_dir",
                                         dir};
  if (s.compression >= 0) {
    coach_args.insert(coach_args.end(), {"--compression", str(s.compression)});
  }
  coach_args.insert(coach_args.end(), s.coach_args.begin(), s.coach_args.end());
  if (!coach.start(coach_args, run.coach_out, run.coach_err, dir)) {
    run.failure = "the coach did not start";
    return run;
  }
  run.started = true;

  if (s.kill_at_cycle >= 0) {
    while (coach.running() && server.running() && secondsSince(start) * 1000 < guard) {
      const long seen = lastSeenCycle(run.coach_ocl);
      if (seen >= s.kill_at_cycle) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.killed_at_cycle = lastSeenCycle(run.coach_ocl);
    server.signal(SIGKILL);
    const auto killed = Clock::now();
    run.coach_status = coach.wait(guard);
    run.coach_end_after_kill = secondsSince(killed);
    left.signal(SIGTERM);
    right.signal(SIGTERM);
  }

  const auto remaining = [&]() {
    return std::max(0, guard - static_cast<int>(secondsSince(start) * 1000));
  };
  run.coach_status = coach.wait(remaining());
  run.server_status = server.wait(remaining());
  run.left_team_status = left.wait(remaining());
  run.right_team_status = right.wait(remaining());
  run.seconds = secondsSince(start);
  if (relay) {
    relay->stop();
    for (const FaultRelay::Drop& d : relay->drops()) {
      run.lost.push_back({d.direction == FaultRelay::Direction::TO_SERVER, d.msec, d.head});
    }
    const FaultRelay::Counts up = relay->counts(FaultRelay::Direction::TO_SERVER);
    const FaultRelay::Counts down = relay->counts(FaultRelay::Direction::TO_CLIENT);
    run.relayed_to_server = up.received;
    run.relayed_to_coach = down.received;
    run.lost_to_server = up.dropped;
    run.lost_to_coach = down.dropped;
    run.duplicated = up.duplicated + down.duplicated;
  }
  if (run.coach_status < 0 || run.server_status < 0) {
    run.failure = "the match did not end in time";
  }
  return run;
}

}  // namespace real_match
