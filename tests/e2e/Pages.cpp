/*
 * Builds the expected request of each protocol page for one client build, as Expected values that
 * compare checks against the request log. Most school pages start with the student's identity from
 * who and end with a random cache key, while media-host pages carry their own sets. Parameter
 * order matters, since compare matches names in order. The salt, token keys, version and school
 * code come from BuildValues, and the device values are read from this machine once, at
 * construction.
 */
#include "Pages.h"
#include "PagePaths.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace {
// The hardware addresses of this machine's network interfaces, as the device check sends them:
// six pairs of upper-case hex digits joined by "-".
QStringList adapterAddresses() {
    QStringList out;
    const QString root = QStringLiteral("/sys/class/net");
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(root + '/' + name + QStringLiteral("/address"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Example: "aa:bb:cc:0d:ee:ff" with its newline becomes "AA-BB-CC-0D-EE-FF", 17
        // characters.
        const QString a = QString::fromLatin1(f.readAll()).trimmed().toUpper().replace(':', '-');
        // Drops anything not shaped like a six-byte address, and the all-zero address.
        if (a.size() == 17 && a != QLatin1String("00-00-00-00-00-00"))
            out.append(a);
    }
    return out;
}
} // namespace

Pages::Pages(BuildValues build)
    : build_(std::move(build)),
      macId_(oneOf(adapterAddresses(), QStringLiteral("<an adapter address of this machine>"))),
      computerName_(is(QSysInfo::machineHostName())) {}

QString Pages::hash(const QString& password) const {
    // StuPass is the MD5 hex of the password with the salt appended, never the password itself.
    return md5Hex(password + build_.salt);
}

Expected Pages::school(const QString& path, QList<QPair<QString, Value>> params) const {
    return {QStringLiteral("school"), path, std::move(params)};
}

QList<QPair<QString, Value>> Pages::who(const Student& s) const {
    // Code is expected empty on every school page built with who.
    return {{QStringLiteral("Code"), is(QString())},
            {QStringLiteral("StuSN"), is(s.number)},
            {QStringLiteral("StuPass"), is(hash(s.password))}};
}

Expected Pages::stuLogin(const Student& s) const {
    QString version = build_.version;
    // The login sends the version with its dots removed, e.g. "1.2.3" as "123"; mediaSaveLogin
    // sends it unchanged.
    version.remove('.');
    return school(Page::Login, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("Version"), is(version)},
                                                                     {QStringLiteral("key"), randomKey()}});
}

Expected Pages::checkMac(const Student& s) const {
    return school(Page::Device, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("MacID"), macId_},
                                                                      {QStringLiteral("ComputerName"), computerName_},
                                                                      {QStringLiteral("key"), randomKey()}});
}

Expected Pages::classList1(const Student& s) const {
    // Capital K here, unlike the other school pages; compare matches names case-sensitively.
    return school(Page::Classes, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("Key"), randomKey()}});
}

Expected Pages::classList2(const Student& s, const QString& groupId, const QString& classId) const {
    return school(Page::Weeks, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("GroupID"), is(groupId)},
                                                                     {QStringLiteral("ClassID"), is(classId)},
                                                                     {QStringLiteral("key"), randomKey()}});
}

Expected Pages::classPoint(const Student& s, const QString& classId) const {
    return school(Page::Points, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("ClassID"), is(classId)},
                                                                      {QStringLiteral("key"), randomKey()}});
}

Expected Pages::weekNote(const QString& classId, const QString& weekId) const {
    // The notes page carries no student identity, only the class, the week and the key.
    return school(Page::Notes, {{QStringLiteral("ClassID"), is(classId)},
                                {QStringLiteral("WeekID"), is(weekId)},
                                {QStringLiteral("key"), randomKey()}});
}

Expected Pages::movieList(const Student& s, const QString& weekId, const QString& classId) const {
    return school(Page::Parts, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("MovieID"), is(weekId)},
                                                                     {QStringLiteral("ClassID"), is(classId)},
                                                                     {QStringLiteral("key"), randomKey()}});
}

Expected Pages::checkPoint(const Student& s, const QString& weekId, const QString& classId) const {
    return school(Page::Price, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("MovieID"), is(weekId)},
                                                                     {QStringLiteral("ClassID"), is(classId)},
                                                                     {QStringLiteral("key"), randomKey()}});
}

Expected Pages::saveLogin(const Student& s, const QString& weekId, const QString& classId, const QString& flag) const {
    return school(Page::Record, who(s) + QList<QPair<QString, Value>>{{QStringLiteral("MovieID"), is(weekId)},
                                                                      {QStringLiteral("ClassID"), is(classId)},
                                                                      {QStringLiteral("Flag"), is(flag)},
                                                                      {QStringLiteral("key"), randomKey()}});
}

Expected Pages::saveLogout(const Student& s, const QString& weekId, const QString& classId, const QString& flag) const {
    Expected e = saveLogin(s, weekId, classId, flag);
    // The logout request is the login record's request, every parameter the same, sent to another
    // page.
    e.path = Page::Logout;
    return e;
}

Expected Pages::keepSession() const {
    return {QStringLiteral("media"), Page::Session, {{QStringLiteral("key"), randomKey()}}};
}

Expected Pages::mediaSaveLogin(const Student& s, const QString& weekId, const QString& classId,
                               const QString& flag) const {
    return {QStringLiteral("media"),
            Page::Record,
            {{QStringLiteral("StuSN"), is(s.number)},
             {QStringLiteral("MovieID"), is(weekId)},
             {QStringLiteral("ClassID"), is(classId)},
             {QStringLiteral("Flag"), is(flag)},
             {QStringLiteral("Version"), is(build_.version)},
             {QStringLiteral("CustID"), is(build_.schoolCode)},
             {QStringLiteral("key"), randomKey()}}};
}

Expected Pages::mediaLogoutCopy() const {
    Expected e{QStringLiteral("media"), Page::Logout, {}};
    // No parameters are listed: compare instead checks that the query equals that of the request
    // just before, as in the lesson road, where this follows saveLogout.
    e.sameQueryAsPrevious = true;
    return e;
}

Expected Pages::movieUrl(const Student& s, const QString& movieFile) const {
    // The token is the MD5 of the first key, the number, the second key, the file and the nonce.
    const BuildValues b = build_;
    const Value token{QStringLiteral("<md5 of key1, StuSN, key2, Movie and Key2>"),
                      [b](const QString& v, const Request& r) {
                          return v == md5Hex(b.tokenKey1 + r.param(QStringLiteral("StuSN")) + b.tokenKey2 +
                                             r.param(QStringLiteral("Movie")) + r.param(QStringLiteral("Key2")));
                      }};
    return {QStringLiteral("media"),
            Page::Movie,
            {{QStringLiteral("Key2"), randomKey()},
             {QStringLiteral("Key"), token},
             {QStringLiteral("StuSN"), is(s.number)},
             {QStringLiteral("Movie"), is(movieFile)},
             {QStringLiteral("Code"), is('0' + build_.schoolCode.mid(1))}}};
}
