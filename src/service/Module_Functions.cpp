/*
 * Builds the login and class-list requests from the start-up state and sends them with
 * mWinhttp::HttpGet, and derives the StuPass value. Protocol's builders call the two-argument
 * HashPassword with the Student's own code, so the digest follows the code the request carries.
 */
#include "service/Module_Functions.h"

#include "platform/BuildSettings.h"
#include "service/Module_MD5.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

namespace Module_Functions {

QString HashPassword(const QString& password, const QString& branchCode) {
    // An empty code selects the digest. For example, password "abc" is hashed as "abc" followed by
    // the build's salt.
    if (branchCode.isEmpty())
        return Module_MD5::Md5Hex(password + buildSettings().passwordSalt);
    return password;
}

QString HashPassword(const QString& password) {
    return HashPassword(password, Module1::BranchCode);
}

QString RequestStudentLogin(const QString& studentNo, const QString& password) {
    // The check comes before the URL is built, so no random key is drawn while it is off.
    if (!Module1::ServerCheckEnabled)
        return QStringLiteral("-1");
    const QString answer = mWinhttp::HttpGet(Protocol::StuLoginUrl(
        Module1::ServerHost, {Module1::BranchCode, studentNo, password}, Module1::AppVersion, Protocol::RandomKey()));
    return answer.isEmpty() ? QStringLiteral("-1") : answer;
}

QString RequestClassList(const QString& studentNo, const QString& password) {
    if (!Module1::ServerCheckEnabled)
        return QString();
    return mWinhttp::HttpGet(Protocol::ClassList1Url(Module1::ServerHost, {Module1::BranchCode, studentNo, password},
                                                     Protocol::RandomKey()));
}

} // namespace Module_Functions
