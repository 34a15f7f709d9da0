/*
 * A fake message box records each prompt and answers from a queue. A settings store in memory uses
 * case-insensitive keys and can be made to throw. The small helpers make the program's end throw,
 * build the watermark text and look up the mapped libraries.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"

FakeMessageBox::FakeMessageBox() {
    // The box captures this; the destructor installs an empty handler, so the box is not called
    // after it is gone.
    MessageBoxSeam::install([this](const QString& prompt, int style, const QString& title) {
        shown_.append({prompt, style, title});
        if (dispatching_)
            QCoreApplication::processEvents();
        // With the queue empty the answer is 1.
        return answers_.isEmpty() ? 1 : answers_.takeFirst();
    });
}

FakeMessageBox::~FakeMessageBox() {
    MessageBoxSeam::install({});
}

namespace {
QString key(const QString& app, const QString& section, const QString& k) {
    // The joined key is lower-cased: "App","Sec","Key" and "APP","sec","KEY" both map to
    // "app/sec/key".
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

void catchProgramEnd() {
    Program::setEndHandler([] { throw ProgramEnded{}; });
}

QString watermarkText(const QString& number, const QString& name) {
    return name.isEmpty() ? number + QLatin1Char(',')
                          : number + QLatin1Char(',') + QChar(0x2066) + name + QChar(0x2069);
}

bool libraryMapped(const QByteArray& path) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    // False when the maps file cannot be opened; otherwise the path is matched as a substring.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(path);
}
