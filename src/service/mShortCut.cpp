#include "service/mShortCut.h"

#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// A folder path as the shell gives it: empty when the folder is not there.
QString existingFolder(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    return QDir::toNativeSeparators(path);
}

// Quotes one argument of an Exec line as the desktop entry format asks.
QString quoteExecArg(const QString& arg) {
    QString out;
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Values of a desktop entry hold no line breaks; a backslash is escaped.
QString entryValue(QString v) {
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return v;
}
} // namespace

QString mShortCut::DesktopPath() {
    return existingFolder(QStandardPaths::DesktopLocation);
}

QString mShortCut::GetMyDocumentsPath() {
    return existingFolder(QStandardPaths::DocumentsLocation);
}

QString mShortCut::LauncherText(const QString& name, const QString& targetPath, const QString& iconPath,
                                const QString& workingDir) {
    QString t;
    t += QStringLiteral("[Desktop Entry]\n");
    t += QStringLiteral("Type=Application\n");
    t += QStringLiteral("Name=") + entryValue(name) + QLatin1Char('\n');
    t += QStringLiteral("Exec=") + entryValue(quoteExecArg(targetPath)) + QLatin1Char('\n');
    if (!iconPath.isEmpty())
        t += QStringLiteral("Icon=") + entryValue(iconPath) + QLatin1Char('\n');
    t += QStringLiteral("Path=") + entryValue(workingDir) + QLatin1Char('\n');
    t += QStringLiteral("Terminal=false\n");
    return t;
}

void mShortCut::CreateDesktopShortcut(const QString& name) {
    const QString desktop = DesktopPath();
    if (desktop.isEmpty())
        return;
    // A launcher names the running executable itself: its real path, not a name with ".EXE" added.
    const QString target = QCoreApplication::applicationFilePath();
    const QString workingDir = QCoreApplication::applicationDirPath();

    // The program's icon, written where the launcher can find it.
    QString icon;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!dataDir.isEmpty() && QDir().mkpath(dataDir)) {
        const QString iconPath = dataDir + QStringLiteral("/kestrova.png");
        QFile source(QStringLiteral(":/pictures/icon.png"));
        if (source.exists()) {
            QFile::remove(iconPath);
            if (source.copy(iconPath))
                icon = iconPath;
        }
    }

    QSaveFile file(desktop + QLatin1Char('/') + name + QStringLiteral(".desktop"));
    if (!file.open(QIODevice::WriteOnly))
        throw VbError(75, QStringLiteral("無法建立捷徑"));
    file.write(LauncherText(name, target, icon, workingDir).toUtf8());
    if (!file.commit())
        throw VbError(75, QStringLiteral("無法建立捷徑"));
    QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}
