#pragma once

#include <QLoggingCategory>

// The program's one line on standard error for what it goes on past (a module that cannot be
// loaded, a settings store that cannot be used): "kestrova: ..." with Qt's default message pattern.
// QT_LOGGING_RULES="kestrova.warning=false" silences it.
Q_DECLARE_LOGGING_CATEGORY(lcKestrova)
