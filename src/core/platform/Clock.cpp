/*
 * Provides timers from two clocks: one wraps QTimer, the other runs callbacks on a schedule that
 * moves only when advance is called. A scripted timer is just an id and a weak pointer to the
 * clock's shared state, where the real entry lives. Timers of both sorts are created idle and need
 * start before they tick.
 */
#include "platform/Clock.h"

#include <QTimer>
#include <limits>

namespace platform {

namespace {

class QtTimer : public Timer {
public:
    QtTimer(int ms, std::function<void()> f, bool single) {
        timer_.setInterval(ms);
        timer_.setSingleShot(single);
        // The connection owns the callback and ends with timer_, so no tick arrives after the
        // timer is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, [f = std::move(f)] { f(); });
    }
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int intervalMs() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<Timer> SystemClock::createTimer(int intervalMs, std::function<void()> onTick,
                                                bool singleShot) {
    return std::make_unique<QtTimer>(intervalMs, std::move(onTick), singleShot);
}

struct ScriptedEntry {
    int interval;
    bool single;
    bool active = false;
    // Measured on the elapsed scale, not as a date, and meaningful only while active.
    qint64 due = 0;
    std::function<void()> tick;
};

struct ScriptedClock::State {
    // Kept apart from elapsed, so setNow can change the date without making any timer due.
    QDateTime now;
    qint64 elapsed = 0; // ms since construction, for the schedule
    std::map<int, ScriptedEntry> timers;
    // Starts at 1 because advance uses 0 for "no timer due".
    int nextId = 1;
};

namespace {

class ScriptedTimer : public Timer {
public:
    // The weak pointer lets a timer outlive its clock: start and stop then do nothing, and it
    // reads as inactive with interval 0.
    ScriptedTimer(std::weak_ptr<ScriptedClock::State> s, int id) : s_(std::move(s)), id_(id) {}
    ~ScriptedTimer() override {
        if (auto s = s_.lock()) s->timers.erase(id_);
    }
    void start() override {
        if (auto s = s_.lock()) {
            // at() finds the entry because only this object's destructor erases it.
            auto& e = s->timers.at(id_);
            e.active = true;
            // Starting an active timer again counts its full interval from now.
            e.due = s->elapsed + e.interval;
        }
    }
    void stop() override {
        if (auto s = s_.lock()) s->timers.at(id_).active = false;
    }
    bool isActive() const override {
        auto s = s_.lock();
        return s && s->timers.at(id_).active;
    }
    int intervalMs() const override {
        auto s = s_.lock();
        return s ? s->timers.at(id_).interval : 0;
    }

private:
    std::weak_ptr<ScriptedClock::State> s_;
    int id_;
};

} // namespace

ScriptedClock::ScriptedClock(QDateTime start) : s_(std::make_shared<State>()) {
    s_->now = std::move(start);
}
ScriptedClock::~ScriptedClock() = default;

QDateTime ScriptedClock::now() const {
    return s_->now;
}
void ScriptedClock::setNow(const QDateTime& t) {
    s_->now = t;
}

std::unique_ptr<Timer> ScriptedClock::createTimer(int intervalMs, std::function<void()> onTick,
                                                  bool singleShot) {
    const int id = s_->nextId++;
    s_->timers.emplace(id, ScriptedEntry{intervalMs, singleShot, false, 0, std::move(onTick)});
    return std::make_unique<ScriptedTimer>(s_, id);
}

int ScriptedClock::activeTimers() const {
    int n = 0;
    for (const auto& [id, e] : s_->timers)
        n += e.active ? 1 : 0;
    return n;
}

// Fires one callback per pass and searches again, since a callback may start or stop timers.
// Repeating timers of 10 and 25 ms started at 0 tick at 10, 20, 25 and 30 in advance(30).
void ScriptedClock::advance(qint64 ms) {
    auto s = s_; // a callback may destroy timers, never the state
    const qint64 end = s->elapsed + ms;
    for (;;) {
        // The earliest due timer; ties go to the one created first.
        int best = 0;
        qint64 bestDue = std::numeric_limits<qint64>::max();
        for (const auto& [id, e] : s->timers)
            if (e.active && e.due <= end && e.due < bestDue) {
                best = id;
                bestDue = e.due;
            }
        if (!best) break;
        // Time moves to the due moment before the tick, so the callback sees the time it was
        // scheduled for.
        s->now = s->now.addMSecs(bestDue - s->elapsed);
        s->elapsed = bestDue;
        auto& e = s->timers.at(best);
        // Rescheduling comes before the tick so that a start or stop inside the callback has the
        // last word. The step of at least 1 ms keeps an interval of 0 from being due at the same
        // moment forever.
        if (e.single)
            e.active = false;
        else
            e.due += std::max(1, e.interval);
        auto tick = e.tick; // the callback may destroy its own timer
        tick();
    }
    // Covers the stretch left after the last tick.
    s->now = s->now.addMSecs(end - s->elapsed);
    s->elapsed = end;
}

} // namespace platform
