#pragma once

#include <QString>

// The paths of the pages of the school's server and of the media host, as a fake server sees them.
namespace Page {
inline const QString Login = QStringLiteral("/StuLogin.aspx");
inline const QString Device = QStringLiteral("/CheckMac.aspx");
inline const QString Classes = QStringLiteral("/ClassList1.aspx");
inline const QString Weeks = QStringLiteral("/ClassList2.aspx");
inline const QString Points = QStringLiteral("/GetClassPoint.aspx");
inline const QString Notes = QStringLiteral("/GetClassWeekNote.aspx");
inline const QString Parts = QStringLiteral("/MovieList.aspx");
inline const QString Price = QStringLiteral("/CheckPoint.aspx");
inline const QString Record = QStringLiteral("/SaveStuLogin.aspx");  // the school's and the media host's record
inline const QString Logout = QStringLiteral("/SaveStuLogout.aspx"); // on both as well
inline const QString Session = QStringLiteral("/KeepSession.aspx");
inline const QString Movie = QStringLiteral("/GetMovieURLS3.aspx");
} // namespace Page
