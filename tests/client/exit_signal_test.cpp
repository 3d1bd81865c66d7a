#include "lumo/client/exit_signal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int EXIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

int handled_signal = 0;
void noteSignal(int sig) { handled_signal = sig; }

// Keeps the process's dispositions of the three signals and the recorded signal as they were
// before each test.
class ExitSignalHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      sigaction(EXIT_SIGNALS[i], nullptr, &M_saved[i]);
    }
    lumo::clearExitSignal();
    handled_signal = 0;
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      sigaction(EXIT_SIGNALS[i], &M_saved[i], nullptr);
    }
    lumo::clearExitSignal();
  }

 private:
  struct sigaction M_saved[3];
};

TEST_F(ExitSignalHandlersTest, DefaultHandlerRecordsEachSignal) {
  ASSERT_TRUE(lumo::installExitSignalHandlers());
  for (const int sig : EXIT_SIGNALS) {
    struct sigaction installed;
    ASSERT_EQ(sigaction(sig, nullptr, &installed), 0);
    EXPECT_EQ(installed.sa_handler, &lumo::recordExitSignal) << "signal " << sig;
    // No flag of ours (the C library may add its own restorer flag): an interrupted wait
    // returns, the handler stays and is not entered again while it runs.
    EXPECT_EQ(installed.sa_flags & (SA_RESTART | SA_RESETHAND | SA_NODEFER | SA_SIGINFO), 0)
        << "signal " << sig;

    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(lumo::exitSignal(), sig);
  }
}

TEST_F(ExitSignalHandlersTest, GivenHandlerIsInstalledForAllThree) {
  ASSERT_TRUE(lumo::installExitSignalHandlers(&noteSignal));
  for (const int sig : EXIT_SIGNALS) {
    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(handled_signal, sig);
  }
  EXPECT_EQ(lumo::exitSignal(), 0);
}

}  // namespace
