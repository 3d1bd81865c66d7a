// real_match: plays one match on the real simulator with two practice teams and the coach
// under test as one team's online coach (--side), judges it from the simulator's own logs and
// prints one summary line. Exit status 0 when the coach did everything right, 1 when not,
// 2 for bad arguments.
#include <iostream>
#include <string>
#include <vector>

#include "tools/real_match/match_judge.h"
#include "tools/real_match/match_runner.h"
#include "tools/real_match/options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  real_match::Options options;
  std::string error;
  if (!real_match::parseOptions(args, &options, &error)) {
    std::cerr << "real_match: " << error << '\n' << real_match::usageText();
    return 2;
  }
  if (options.help) {
    std::cout << real_match::usageText();
    return 0;
  }
  const real_match::MatchSetup& setup = options.setup;
  const real_match::MatchRun run = real_match::runMatch(setup);
  if (!run.started) {
    std::cerr << "real_match: " << run.failure << " (outputs in " << setup.out_dir << ")\n";
    return 1;
  }
  const real_match::Summary summary = real_match::judge(setup, run, real_match::readRecords(run));
  std::cout << real_match::summaryLine(options.name, setup, summary) << std::endl;
  std::vector<std::string> why, reported;
  if (!run.failure.empty()) {
    why.push_back(run.failure);
  }
  const bool ok = real_match::passed(setup, summary, &why, &reported);
  for (const std::string& r : reported) {
    std::cout << "real_match: under loss: " << r << '\n';
  }
  for (const std::string& l : real_match::lostLines(summary)) {
    std::cout << "real_match: " << l << '\n';
  }
  if (!ok || !why.empty()) {
    for (const std::string& w : why) {
      std::cout << "real_match: " << w << '\n';
    }
    std::cout << "real_match: outputs in " << setup.out_dir << std::endl;
    return 1;
  }
  return 0;
}
