#pragma once

#include <QString>

// The parts of the client that live in libraries of their own and are loaded when first needed, so
// that a start that only shows the login panel maps neither: the HTTP transport (libcurl) and the
// player components (Qt Multimedia, libvlc). A module is taken by its full path from the folder
// lib/kestrova beside the executable's own folder (bin/../lib/kestrova), never from the current
// folder or a search path; a program that links a module itself gets that same copy.
namespace Modules {
inline constexpr char Http[] = "libkestrova_http.so";
inline constexpr char Players[] = "libkestrova_players.so";

// The address of the entry point of the module, which is loaded on first use; nullptr when the
// module or its entry point cannot be found (the reason goes to the log). A module once loaded
// stays loaded; a missing one is looked for again the next time. Any thread may ask: a call made
// while another thread loads the module waits for that load and takes its result.
void* entry(const char* module, const char* symbol);

// The folder the modules are loaded from.
QString folder();
// Tests point the loader at a folder of their own; the empty text restores lib/kestrova.
void setFolder(const QString& path);
} // namespace Modules
