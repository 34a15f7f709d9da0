#pragma once

#include <QString>

// The start-up state and the variables that every window shares, for the whole run.
namespace Module1 {
// Start-up settings, set once by Main (src/Entry.h).
inline QString AppVersion;
inline QString SchoolCode;
inline QString BranchCode;
inline bool ServerCheckEnabled = false;
inline bool ShowWeekNotes = false;
inline bool InClassEdition = false;

// Written by the main window.
inline QString ServerHost;        // the school server, host[:port]
inline short StudentNoLength = 0; // 6, or 7 for "W" schools
inline QString TenantExeName;     // the school's program file name; nothing reads it
inline QString StudentNo;         // number of the latest login attempt of the right length
inline QString StudentName;       // name from the latest good login

// Waits the given seconds while the window messages keep being dispatched. Ends early when the
// clock passes midnight. False when the window of the handler that waits was unloaded meanwhile:
// the handler returns.
[[nodiscard]] bool WaitSeconds(float seconds);

// Whether a window of exactly this name (case-sensitive) is loaded.
bool IsFormLoaded(const QString& name);
} // namespace Module1
