#pragma once
// A child process forked from the test: far cheaper than starting a program,
// so hundreds of kills stay quick. The child opens its own connections (none
// of the parent's may be open on a SQLite file at the fork), reports through a
// pipe and leaves with _exit, running no destructor of the parent's objects.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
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
    // In the parent: the next line, empty when the child ended without one or
    // sent none within timeoutMs (timedOut() then tells).
    QByteArray receive(int timeoutMs = -1) {
        QByteArray line;
        QElapsedTimer t;
        t.start();
        char c;
        for (;;) {
            if (timeoutMs >= 0) {
                pollfd p{in_, POLLIN, 0};
                const qint64 left = timeoutMs - t.elapsed();
                if (left <= 0 || poll(&p, 1, int(left)) == 0) {
                    timedOut_ = true;
                    return {};
                }
            }
            if (read(in_, &c, 1) != 1 || c == '\n') return line;
            line += c;
        }
    }
    void killNow() { kill(pid_, SIGKILL); }
    // Waits for the end; true when SIGKILL ended it, else exitCode() tells.
    bool wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reap(status);
        return killed_;
    }
    // Waits at most timeoutMs for the end; false when the child still runs
    // then (timedOut() tells; the child is left running for stack() to read).
    bool waitFor(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_ || r < 0) {
                reap(status);
                return true;
            }
            if (t.elapsed() >= timeoutMs) {
                timedOut_ = true;
                return false;
            }
            QThread::msleep(5);
        }
    }
    bool killed() const { return killed_; }
    bool timedOut() const { return timedOut_; }
    // Where a child that does not end stands: its threads' stacks from gdb when
    // there is one, else the kernel's wait channel.
    QString stack() const {
        QProcess gdb;
        gdb.start(QStringLiteral("gdb"),
                  {QStringLiteral("-p"), QString::number(pid_), QStringLiteral("-batch"),
                   QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")});
        if (gdb.waitForFinished(30000) && gdb.exitCode() == 0) {
            const QString out = QString::fromLocal8Bit(gdb.readAllStandardOutput());
            const qsizetype at = out.indexOf(QLatin1String("\nThread "));
            return at < 0 ? out : out.mid(at + 1);
        }
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid_));
        return wchan.open(QIODevice::ReadOnly)
                   ? QStringLiteral("waiting in ") + QString::fromLatin1(wchan.readAll())
                   : QStringLiteral("(no stack)");
    }
    int exitCode() const { return exitCode_; }
    bool valid() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    void reap(int status) {
        reaped_ = true;
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool reaped_ = false, killed_ = false, timedOut_ = false;
    int exitCode_ = -1;
};

} // namespace reliability
