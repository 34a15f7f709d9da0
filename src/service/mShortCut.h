#pragma once

#include <QString>

// The desktop shortcut to the program and the user's documents folder.
namespace mShortCut {
// The user's desktop folder (XDG), or the empty text when there is none.
QString DesktopPath();
// The user's documents folder (XDG), or the empty text when there is none.
QString GetMyDocumentsPath();
// Writes a launcher of that name for the running program on the user's desktop, in the file of the
// name and ".desktop". No desktop folder: nothing, and no error. Raises VbError when the launcher
// cannot be written.
void CreateDesktopShortcut(const QString& name);
// The launcher text for a program at that path.
QString LauncherText(const QString& name, const QString& targetPath, const QString& iconPath,
                     const QString& workingDir);
} // namespace mShortCut
