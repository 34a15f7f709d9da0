/*
 * Reading the fake clock returns the current time and then moves it on by the step. TempHome
 * points HOME and the XDG folders at its temporary folder and puts the earlier values back when it
 * is destroyed.
 */
#include "ServiceSupport.h"

FakeClock::FakeClock(const QDateTime& start) : now_(start) {}

double FakeClock::secondsSinceMidnight() const {
    const double s = now_.time().msecsSinceStartOfDay() / 1000.0;
    // The step is applied after the reading: with 0.05 s, the first reading at 10:00:00 gives
    // 36000.0 and the next gives 36000.05.
    if (step_ > 0)
        now_ = now_.addMSecs(static_cast<qint64>(step_ * 1000.0));
    return s;
}

TempHome::TempHome()
    : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")), oldData_(qgetenv("XDG_DATA_HOME")) {
    qputenv("HOME", dir_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/.local/share")).toLocal8Bit());
}

TempHome::~TempHome() {
    qputenv("HOME", oldHome_);
    // An earlier value that was empty is treated as unset and removed again. HOME is always put
    // back as it was.
    if (oldConfig_.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    if (oldData_.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData_);
}
