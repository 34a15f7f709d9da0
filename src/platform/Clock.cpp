#include "platform/Clock.h"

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

Clock& Clock::current() { return *slot(); }

void Clock::install(std::shared_ptr<Clock> clock) { slot() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }
