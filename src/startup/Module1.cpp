#include "startup/Module1.h"

#include "platform/Clock.h"
#include "platform/Forms.h"

#include <algorithm>

namespace {
constexpr double kSecondsPerDay = 24 * 60 * 60;
} // namespace

namespace Module1 {

bool WaitSeconds(float seconds) {
    const double start = SecondsSinceMidnight();
    for (;;) {
        const double now = SecondsSinceMidnight();
        const double left = seconds - (now - start);
        if (left < 0)
            return Forms::handlerWindowLoaded();
        if (now < start) // midnight has passed
            return Forms::handlerWindowLoaded();
        // The thread sleeps until a message comes or the time is up, but never past midnight.
        const double sleep = std::min(left, kSecondsPerDay - now);
        if (!Forms::dispatchEventsFor(Clock::current().sleepMsFor(sleep)))
            return false;
    }
}

bool IsFormLoaded(const QString& name) {
    for (const Form* f : Forms::loaded())
        if (f->Name() == name)
            return true;
    return false;
}

} // namespace Module1
