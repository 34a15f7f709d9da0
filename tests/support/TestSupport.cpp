#include "TestSupport.h"

#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"

FakeMessageBox::FakeMessageBox() {
    MessageBoxSeam::install([this](const QString& prompt, int style, const QString& title) {
        shown_.append({prompt, style, title});
        return answers_.isEmpty() ? 1 : answers_.takeFirst();
    });
}

FakeMessageBox::~FakeMessageBox() { MessageBoxSeam::install({}); }

FakeClock::FakeClock(const QDateTime& start) : now_(start) {}

double FakeClock::secondsSinceMidnight() const {
    const double s = now_.time().msecsSinceStartOfDay() / 1000.0;
    if (step_ > 0)
        now_ = now_.addMSecs(static_cast<qint64>(step_ * 1000.0));
    return s;
}

namespace {
QString key(const QString& app, const QString& section, const QString& k) {
    return (app + QLatin1Char('/') + section + QLatin1Char('/') + k).toLower();
}
} // namespace

QString MemorySettings::get(const QString& app, const QString& section, const QString& k, const QString& fallback) {
    if (failReads)
        throw VbError(5, QStringLiteral("無法讀取設定"));
    return values.value(key(app, section, k), fallback);
}

void MemorySettings::save(const QString& app, const QString& section, const QString& k, const QString& value) {
    if (failWrites)
        throw VbError(5, QStringLiteral("無法儲存設定"));
    values.insert(key(app, section, k), value);
}

TempHome::TempHome()
    : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")), oldData_(qgetenv("XDG_DATA_HOME")) {
    qputenv("HOME", dir_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/.local/share")).toLocal8Bit());
}

TempHome::~TempHome() {
    qputenv("HOME", oldHome_);
    if (oldConfig_.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    if (oldData_.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData_);
}

void catchProgramEnd() {
    Program::setEndHandler([] { throw ProgramEnded{}; });
}
