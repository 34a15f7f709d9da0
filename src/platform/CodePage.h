#pragma once

#include <QByteArray>
#include <QString>

// The system's ANSI code page as the schools' computers have it: Traditional Chinese (Big5, code
// page 950). A character that the code page lacks becomes "?".
namespace CodePage {
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
} // namespace CodePage
