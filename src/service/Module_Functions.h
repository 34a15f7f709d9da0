#pragma once

#include <QString>

// The login and class-list requests and the password digest.
namespace Module_Functions {

// The value sent as StuPass: while the branch code is empty, the MD5 (lower-case hex) of the typed
// password followed by the build's salt; with a branch code, the password unchanged.
QString HashPassword(const QString& password, const QString& branchCode);
// The same for the branch code of the start-up state.
QString HashPassword(const QString& password);

// Sends the login to the school's server and returns its answer ("-1" for an empty one). While the
// server check is off nothing is sent and the answer is "-1". A transport failure is raised.
QString RequestStudentLogin(const QString& studentNo, const QString& password);

// Asks the school's server for the student's classes and returns the answer as received. While the
// server check is off nothing is sent and the answer is empty. A transport failure is raised.
QString RequestClassList(const QString& studentNo, const QString& password);

} // namespace Module_Functions
