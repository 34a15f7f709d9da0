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
    // when no installer is on the bus, the installer's own name for a refusal or a failure), or
    // "no session bus".
    QString error;
};

// Asks for the packages and waits for the answer, at most an hour, while window messages go on
// being dispatched. The installer's questions open over parent's window.
Outcome Install(const QStringList& packages, QWidget* parent);
} // namespace PackageInstaller

// The seam behind PackageInstaller::Install; tests install their own installer.
namespace PackageInstallerSeam {
using Handler = std::function<PackageInstaller::Outcome(const QStringList& packages)>;
void install(Handler handler); // an empty handler restores the desktop's installer
} // namespace PackageInstallerSeam
