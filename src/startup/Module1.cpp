#include "startup/Module1.h"

#include "platform/Clock.h"
#include "platform/Forms.h"

#include <QCoreApplication>

namespace Module1 {

void WaitSeconds(float seconds) {
    const float start = SecondsSinceMidnight();
    for (;;) {
        const float now = SecondsSinceMidnight();
        const float elapsed = now - start;
        if (elapsed > seconds)
            return;
        if (now < start) // midnight has passed
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool IsFormLoaded(const QString& name) {
    for (const Form* f : Forms::loaded())
        if (f->Name() == name)
            return true;
    return false;
}

} // namespace Module1
