#pragma once

#include <QString>

// Maps the Traditional Chinese font names of the windows ("新細明體", "標楷體", "微軟正黑體")
// to the installed Traditional Chinese fonts. Call once after the application object exists.
void installFontSubstitutions();
// The installed family that stands for a face name of the windows, as found by
// installFontSubstitutions; any other name (or before that call) is given back as it is. A font
// made with the installed family's own name needs no substitution to be found.
QString installedFamily(const QString& face);
