/*
 * Runs real child processes through Process and checks their exit status, their output and how a
 * wait ends, then checks the helpers that find free ports and read files. Each child writes its
 * two streams to files in a ScratchDir, so a test reads them only after waitForEnd, when the
 * output is complete.
 */
#include "tools/common/process.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

using lumo_test::ScratchDir;
using tool_common::Process;
using tool_common::readWholeFile;

TEST(ProcessTest, RunsAProgramWithItsStreamsDirectoryAndEnvironment) {
  ScratchDir dir;
  Process p;
  ASSERT_TRUE(p.start({"sh", "-c", "pwd; echo \"$TOOL_WORD\"; echo oops >&2; exit 3"},
                      dir.file("out"), dir.file("err"), dir.path(), {"TOOL_WORD=hello"}));
  EXPECT_EQ(p.waitForEnd(), 3);
  EXPECT_EQ(p.status(), 3);
  EXPECT_FALSE(p.running());
  // pwd runs in the scratch directory, and canonical resolves symbolic links in the expected path.
  EXPECT_EQ(readWholeFile(dir.file("out")),
            std::filesystem::canonical(dir.path()).string() + "\nhello\n");
  EXPECT_EQ(readWholeFile(dir.file("err")), "oops\n");
  EXPECT_GT(p.usage().ru_maxrss, 0);
  EXPECT_FALSE(p.start({"true"}, dir.file("out"), dir.file("err")));  // one child a process
}

TEST(ProcessTest, ReportsAMissingProgramASignalAndATimeOut) {
  ScratchDir dir;
  Process missing;
  ASSERT_TRUE(missing.start({dir.file("no_such_program")}, dir.file("o"), dir.file("e")));
  // start succeeds even for a program that does not exist; the failure shows only as exit status
  // 127, as in a shell.
  EXPECT_EQ(missing.wait(5000), 127);

  Process sleeper;
  ASSERT_TRUE(sleeper.start({"sleep", "30"}, dir.file("o"), dir.file("e")));
  // A wait that runs out returns -1 and leaves the child alive, so it can still be signalled and
  // waited for again.
  EXPECT_EQ(sleeper.wait(50), -1);
  EXPECT_TRUE(sleeper.running());
  sleeper.signal(SIGTERM);
  EXPECT_EQ(sleeper.wait(5000), 128 + SIGTERM);

  Process never;
  EXPECT_FALSE(never.start({}, dir.file("o"), dir.file("e")));
  // With no child started there is nothing to wait for, so this returns -1 at once.
  EXPECT_EQ(never.waitForEnd(), -1);
  EXPECT_FALSE(never.running());
}

TEST(ProcessTest, WaitsForTextInAFile) {
  ScratchDir dir;
  Process p;
  ASSERT_TRUE(
      p.start({"sh", "-c", "sleep 0.1; echo players connected"}, dir.file("out"), dir.file("err")));
  // The child sleeps before it writes, so the text has to be looked for repeatedly.
  EXPECT_TRUE(tool_common::waitForText(dir.file("out"), "connected", 5000));
  EXPECT_FALSE(tool_common::waitForText(dir.file("out"), "never", 50));
  EXPECT_EQ(p.waitForEnd(), 0);
}

TEST(FreeUdpPortsTest, GivesDistinctPortsThatCanBeBound) {
  const std::vector<int> ports = tool_common::freeUdpPorts(3);
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(std::set<int>(ports.begin(), ports.end()).size(), 3u);
  for (int port : ports) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << port;
    ::close(fd);
  }
  EXPECT_TRUE(tool_common::freeUdpPorts(0).empty());
}

TEST(WholeFileTest, ReadsEveryByteOrSaysWhy) {
  ScratchDir dir;
  // The explicit length keeps the zero byte; without it the string would end after "a".
  const std::string bytes("a\0b\r\n", 5);
  const std::string path = dir.write("f", bytes);
  std::string text, error;
  ASSERT_TRUE(readWholeFile(path, &text, &error));
  EXPECT_EQ(text, bytes);
  EXPECT_FALSE(readWholeFile(dir.file("missing"), &text, &error));
  EXPECT_EQ(error, "cannot open " + dir.file("missing"));
  // This form returns empty text for a missing file, just as for an empty one.
  EXPECT_EQ(readWholeFile(dir.file("missing")), "");
}

}  // namespace
