#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace torve {
namespace {

// A pseudo terminal to restore and a pipe to catch what the handler writes.
class TerminalRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
    ASSERT_EQ(pipe2(output_, O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (const int fd : {master_, terminal_, output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  bool Canonical() const {
    termios modes{};
    return tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
           (modes.c_lflag & ECHO) != 0;
  }
  std::string Written() const {
    std::string bytes;
    char buffer[1024];
    ssize_t count;
    while ((count = read(output_[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
    return bytes;
  }
  // What a curses program does to the terminal before a signal strikes.
  void TakeOver() const {
    termios modes{};
    tcgetattr(terminal_, &modes);
    cfmakeraw(&modes);
    tcsetattr(terminal_, TCSANOW, &modes);
  }

  int master_ = -1;
  int terminal_ = -1;
  int output_[2] = {-1, -1};
};

TEST_F(TerminalRestoreTest, EachEndingSignalRestoresAndStillEndsTheProcess) {
  for (const int signalNumber :
       {SIGTERM, SIGHUP,    SIGINT,  SIGSEGV, SIGABRT, SIGFPE,   SIGBUS,
        SIGILL,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGTRAP,  SIGSYS,
        SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX}) {
    ASSERT_TRUE(Canonical());
    EXPECT_EXIT(
        {
          TerminalRestore restore(terminal_, output_[1]);
          TakeOver();
          restore.Arm("\x1b[?1049l\x1b[?25h");
          std::raise(signalNumber);
          std::_Exit(0);  // not reached: the signal ends the process
        },
        ::testing::KilledBySignal(signalNumber), "")
        << "signal " << signalNumber;
    EXPECT_EQ(Written(), "\x1b[?1049l\x1b[?25h") << "signal " << signalNumber;
    EXPECT_TRUE(Canonical()) << "signal " << signalNumber;
  }
}

// A write to a pipe nobody reads, or past the file-size limit, fails with its
// error instead of ending the program; once disarmed, SIGPIPE ends it again.
TEST_F(TerminalRestoreTest, PipeAndFileSizeSignalsLetTheWriteFail) {
  EXPECT_EXIT(
      {
        TerminalRestore restore(terminal_, output_[1]);
        restore.Arm("restored");
        std::raise(SIGXFSZ);
        std::raise(SIGPIPE);
        int unread[2];
        if (pipe(unread) != 0) std::_Exit(10);
        close(unread[0]);
        if (write(unread[1], "x", 1) != -1 || errno != EPIPE) std::_Exit(11);
        restore.Disarm();
        std::raise(SIGPIPE);
        std::_Exit(12);
      },
      ::testing::KilledBySignal(SIGPIPE), "");
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalRestoreTest, AbortRestores) {
  EXPECT_EXIT(
      {
        TerminalRestore restore(terminal_, output_[1]);
        TakeOver();
        restore.Arm("restored");
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(Written(), "restored");
  EXPECT_TRUE(Canonical());
}

TEST_F(TerminalRestoreTest, DisarmPutsThePreviousHandlersBack) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_IGN);
        {
          TerminalRestore restore(terminal_, output_[1]);
          restore.Arm("restored");
        }
        std::raise(SIGTERM);                           // ignored again
        TerminalRestore again(terminal_, output_[1]);  // and a new one may arm
        again.Arm("second");
        again.Disarm();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalRestoreTest, OnlyOneAtATime) {
  {
    TerminalRestore first(terminal_, output_[1]);
    first.Arm("first");
    EXPECT_THROW(TerminalRestore(terminal_, output_[1]), std::logic_error);
  }
  TerminalRestore second(terminal_, output_[1]);
  EXPECT_NO_THROW(second.Arm("second"));
}

// The modes from before the program took the terminal over, to put back on a
// normal exit; none where the descriptor is no terminal.
TEST_F(TerminalRestoreTest, KeepsTheModesFromBeforeTheTakeOver) {
  {
    TerminalRestore restore(terminal_, output_[1]);
    TakeOver();
    const termios* saved = restore.savedModes();
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved->c_lflag & ICANON, 0u);
    tcsetattr(terminal_, TCSANOW, saved);
    EXPECT_TRUE(Canonical());
  }
  TerminalRestore notATerminal(output_[0], output_[1]);
  EXPECT_EQ(notATerminal.savedModes(), nullptr);
}

// The actions before the restore was made come back, not those installed
// between (by curses) and replaced by Arm.
TEST_F(TerminalRestoreTest, DisarmRestoresTheActionsFromBeforeConstruction) {
  EXPECT_EXIT(
      {
        std::signal(SIGINT, SIG_IGN);
        TerminalRestore restore(terminal_, output_[1]);
        std::signal(SIGINT, SIG_DFL);
        restore.Arm("restored");
        restore.Disarm();
        std::raise(SIGINT);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(4), "");
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalRestoreTest, LongSequenceIsCut) {
  EXPECT_EXIT(
      {
        TerminalRestore restore(terminal_, output_[1]);
        restore.Arm(std::string(TerminalRestore::kMaxSequence + 100, 'r'));
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(Written(), std::string(TerminalRestore::kMaxSequence, 'r'));
}

}  // namespace
}  // namespace torve
