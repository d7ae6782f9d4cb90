#pragma once

// Runs part of a test in a child process that may not make any file larger
// than a limit: its writes then fail part way ("file too large"), as they do
// on a disk that fills up, with no mount and no root needed. The child hands
// back a text that the test checks; the parent's own limits never change.

#include <QString>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The text body returned in the child, or none when the child could not run
// or did not end normally.
inline std::optional<QString> runWithFileSizeLimit(rlim_t bytes,
                                                   const std::function<QString()> &body) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        // Without this the kernel ends the process at the first write past the limit.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        const QByteArray report = body().toUtf8();
        // A pipe is no file: the limit does not apply to it.
        qsizetype sent = 0;
        while (sent < report.size()) {
            const ssize_t n =
                write(fds[1], report.constData() + sent, size_t(report.size() - sent));
            if (n <= 0)
                _exit(3);
            sent += n;
        }
        _exit(0); // no exit handlers: they belong to the parent's test run
    }
    close(fds[1]);
    QByteArray report;
    char chunk[512];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            report.append(chunk, n);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(report);
}

// The same limit on this process while it lives, for steps that need the
// event loop (modal dialogs), which a forked child cannot run reliably.
// Only this thread writes while it holds, so nothing else is cut short.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};
