#include "startup/Module1.h"

#include "platform/Clock.h"
#include "platform/Forms.h"

#include <QCoreApplication>

namespace Module1 {

void WaitSeconds(float seconds) {
    const double start = SecondsSinceMidnight();
    for (;;) {
        const double now = SecondsSinceMidnight();
        if (now - start > seconds)
            return;
        if (now < start) // midnight has passed
            return;
        Forms::dispatchEvents();
    }
}

bool IsFormLoaded(const QString& name) {
    for (const Form* f : Forms::loaded())
        if (f->Name() == name)
            return true;
    return false;
}

} // namespace Module1
