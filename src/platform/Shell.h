#pragma once

#include <QUrl>
#include <functional>

// The desktop's "open": starts the program that the desktop has for a file or a web address (the
// browser for an https address), without waiting for it.
namespace Shell {
// False when nothing could be started.
bool Open(const QUrl& target);
} // namespace Shell

// The seam behind Shell::Open. Production hands the address to the desktop (xdg-open); tests
// install their own.
namespace ShellSeam {
using Handler = std::function<bool(const QUrl& target)>;
void install(Handler handler); // an empty handler restores the desktop's
} // namespace ShellSeam
