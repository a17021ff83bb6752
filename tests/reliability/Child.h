#pragma once
// A child process forked from the test: far cheaper than starting a program,
// so hundreds of kills stay quick. The child opens its own connections (none
// of the parent's may be open on a SQLite file at the fork), reports through a
// pipe and leaves with _exit, running no destructor of the parent's objects.
#include <QByteArray>
#include <QString>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

class Child {
public:
    // body returns the exit code; an exception leaves with 3 and its text on stderr.
    explicit Child(const std::function<int(Child&)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            out_ = fds[1];
            int rc = 3;
            try {
                rc = body(*this);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            std::fflush(nullptr);
            _exit(rc);
        }
        close(fds[1]);
        in_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            wait();
        }
        if (in_ >= 0) close(in_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // In the child: a line to the parent.
    void send(const QByteArray& line) {
        const QByteArray l = line + '\n';
        [[maybe_unused]] const auto n = write(out_, l.constData(), size_t(l.size()));
    }
    // In the parent: the next line, empty when the child ended without one.
    QByteArray receive() {
        QByteArray line;
        char c;
        while (read(in_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void killNow() { kill(pid_, SIGKILL); }
    // Waits for the end; true when SIGKILL ended it, else exitCode() tells.
    bool wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return killed_;
    }
    int exitCode() const { return exitCode_; }
    bool valid() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool reaped_ = false, killed_ = false;
    int exitCode_ = -1;
};

} // namespace reliability
