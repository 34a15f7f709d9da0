#pragma once

// The program's end that the system or the desktop asks for: SIGTERM, SIGINT and SIGHUP (the
// desktop logging out, a terminal closed, the system shutting down) and the end of the desktop
// session unload every window, the main window first, as closing it does, so that its unload steps
// (the pending logout among them) run before the program ends. A second signal of the same kind
// while that runs ends the program at once.
namespace SessionEnd {
// Installs the handling; call once the application object exists. Installing again renews it.
void install();
} // namespace SessionEnd
