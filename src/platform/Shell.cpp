/*
 * Opens a target through the installed handler when one is set, else through QDesktopServices.
 */
#include "platform/Shell.h"

#include <QDesktopServices>

namespace {
ShellSeam::Handler& handler() {
    static ShellSeam::Handler h;
    return h;
}
} // namespace

bool Shell::Open(const QUrl& target) {
    if (handler())
        return handler()(target);
    return QDesktopServices::openUrl(target);
}

void ShellSeam::install(Handler h) {
    handler() = std::move(h);
}
