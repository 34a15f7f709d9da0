#include "platform/ComputerName.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

QString ComputerName() {
    char buffer[80];
    std::memset(buffer, 0, sizeof buffer);
    // The last byte stays NUL, so a longer name is cut at 79 bytes.
    if (gethostname(buffer, sizeof buffer - 1) != 0 && errno != ENAMETOOLONG)
        return QString();
    const QString name = QString::fromUtf8(buffer, static_cast<qsizetype>(strnlen(buffer, sizeof buffer)));
    // A kernel that was never given a name reports "(none)".
    return name == QLatin1String("(none)") ? QString() : name;
}
