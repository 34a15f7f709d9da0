#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Installing Debian packages through the desktop's package installer: the session bus's
// org.freedesktop.PackageKit service asks the student to confirm (and for the password the system
// wants), installs, and answers when it is done.
namespace PackageInstaller {
struct Outcome {
    bool installed = false;
    // Why nothing was installed: the bus's error name ("org.freedesktop.DBus.Error.ServiceUnknown"
    // when no installer is on the bus, the installer's own name for a refusal or a failure,
    // "org.freedesktop.DBus.Error.NoReply" past the hour), or "no session bus".
    QString error;
};

// Asks for the packages and returns at once: the window goes on working (and may be closed) while
// the installer waits on the student and the mirror. done gets the answer, at most an hour later,
// from the event loop, and never once parent has gone. The installer's questions open over parent's
// window.
void Install(const QStringList& packages, QWidget* parent, std::function<void(const Outcome&)> done);
} // namespace PackageInstaller
