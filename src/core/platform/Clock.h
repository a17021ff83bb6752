#pragma once
// Time and timers. The real clock reads the computer's clock and uses QTimer;
// the scripted clock stands still until a test advances it, firing the timers
// that fall due in time order.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace platform {

class Timer {
public:
    virtual ~Timer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int intervalMs() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // A repeating timer (singleShot false) or a one-off; created stopped.
    // The timer calls back on the user-interface thread; destroying it stops it.
    virtual std::unique_ptr<Timer> createTimer(int intervalMs, std::function<void()> onTick,
                                               bool singleShot = false) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<Timer> createTimer(int intervalMs, std::function<void()> onTick,
                                       bool singleShot) override;
};

class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(9, 0, 0)));
    ~ScriptedClock() override;
    QDateTime now() const override;
    void setNow(const QDateTime& t);
    // Moves time forward, firing every due timer in the order it falls due.
    void advance(qint64 ms);
    std::unique_ptr<Timer> createTimer(int intervalMs, std::function<void()> onTick,
                                       bool singleShot) override;
    int activeTimers() const;

    struct State; // the schedule, shared with the timers so either may go first

private:
    std::shared_ptr<State> s_;
};

} // namespace platform
