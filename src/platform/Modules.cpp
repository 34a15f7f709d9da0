#include "platform/Modules.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <dlfcn.h>

namespace {
QMutex& mutex() {
    static QMutex m;
    return m;
}

QString& chosenFolder() {
    static QString path;
    return path;
}

// The folder of the running executable, from the kernel's own record of it.
QString executableFolder() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

// By its full path only, so the dynamic loader searches nothing. A program that links the module
// already has this very file loaded, and gets that copy back.
void* load(const char* module) {
    const QByteArray path = QFile::encodeName(Modules::folder() + QLatin1Char('/') + QLatin1String(module));
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        qWarning("kestrova: cannot load %s: %s", path.constData(), dlerror());
    return handle;
}
} // namespace

void* Modules::entry(const char* module, const char* symbol) {
    QMutexLocker lock(&mutex());
    static QHash<QByteArray, void*> loaded;
    void* handle = loaded.value(module);
    if (!handle) {
        handle = load(module);
        if (!handle)
            return nullptr;
        loaded.insert(module, handle);
    }
    void* address = dlsym(handle, symbol);
    if (!address)
        qWarning("kestrova: %s has no %s", module, symbol);
    return address;
}

QString Modules::folder() {
    const QString chosen = chosenFolder();
    return chosen.isEmpty() ? executableFolder() + QStringLiteral("/../lib/kestrova") : chosen;
}

void Modules::setFolder(const QString& path) {
    QMutexLocker lock(&mutex());
    chosenFolder() = path;
}
