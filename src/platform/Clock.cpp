/*
 * Keeps the process's Clock in one shared slot. The slot starts as the system clock and install
 * replaces it; SecondsSinceMidnight and Now read through it.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
class SystemClock : public Clock {
public:
    double secondsSinceMidnight() const override {
        const QTime t = QTime::currentTime();
        return t.msecsSinceStartOfDay() / 1000.0;
    }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::shared_ptr<Clock>& slot() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

int Clock::sleepMsFor(double seconds) const {
    // For example, 0.0004 seconds rounds up to 1 ms. Any wait is capped at one day.
    return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 24.0 * 60 * 60 * 1000));
}

Clock& Clock::current() {
    return *slot();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
