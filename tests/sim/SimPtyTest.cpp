/*
 * Starts the simulator program as a child process, reads the device path it prints, opens that
 * pseudo-terminal and expects an answer to an identify packet. Both reads share one deadline, so a
 * silent program fails the test instead of hanging it. Child ends the process and closes the pipe
 * on each way out of the test, including a failed assertion.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at zero because a negative timeout makes poll wait without limit.
    return left > 0 ? int(left) : 0;
}

// Reads from fd until `enough` says so or the deadline passes.
template <typename Enough>
std::string readUntil(int fd, Clock::time_point deadline, Enough enough) {
    std::string got;
    while (!enough(got)) {
        pollfd p{fd, POLLIN, 0};
        // A timeout and a poll error both end the loop, and the caller gets whatever has arrived
        // so far, possibly nothing.
        if (poll(&p, 1, msLeft(deadline)) <= 0)
            break;
        char buf[64];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, size_t(n));
    }
    return got;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
    ~Child() {
        // Only a real child may be signalled: kill with 0 or -1 would reach a whole group of
        // processes. waitpid then reaps it so that no zombie stays behind.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }
};

} // namespace

TEST(SimPty, ProgramAnswersIdentifyOnThePseudoTerminalItNames) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(1500);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    Child sim;
    sim.pid = fork();
    ASSERT_GE(sim.pid, 0);
    if (sim.pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDERR_FILENO);
        execl(LX742_METER_SIM, LX742_METER_SIM, "--seed", "3", static_cast<char *>(nullptr));
        // Reached only if execl fails; _exit keeps the forked copy from running the parent's exit
        // handlers.
        _exit(127);
    }
    // While the parent held this write end, the child's exit would not show as end of file.
    close(pipeFds[1]);
    sim.out = pipeFds[0];

    const std::string first = readUntil(
        sim.out, deadline, [](const std::string &s) { return s.find('\n') != std::string::npos; });
    ASSERT_NE(first.find('\n'), std::string::npos) << "no device path printed";
    const std::string path = first.substr(0, first.find('\n'));
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << path;
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    // In line mode the terminal would hold back the reply, which has no newline, until the
    // deadline.
    cfmakeraw(&tio);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);

    const unsigned char identify[8] = {0x02, 'K', 0, 0, 0, 0, 0, 0x03};
    ASSERT_EQ(write(fd, identify, sizeof identify), 8);
    const std::string reply =
        readUntil(fd, deadline, [](const std::string &s) { return s.size() >= 4; });
    close(fd);
    EXPECT_NE(reply.find("742"), std::string::npos) << "reply: " << reply;
}
