/*
 * Assembles the request URLs for the school's server and the media host, and derives their random
 * keys and the movie token. url() joins the host, the page and the percent-encoded parameters.
 * studentUrl() puts the Code, StuSN and StuPass triple ahead of each page's own parameters. The
 * order within each initializer list is the order on the wire. These functions only format text:
 * sending the requests and reading the answers happen elsewhere.
 */
#include "service/Protocol.h"

#include "platform/BuildSettings.h"
#include "platform/Random.h"
#include "service/Module_Functions.h"
#include "service/Module_MD5.h"

#include <QUrl>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace Protocol {

namespace {

// QUrl::toPercentEncoding encodes the UTF-8 bytes and keeps only unreserved characters, so "a b&c"
// becomes "a%20b%26c".
QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

using Param = std::pair<const char*, QString>;

// "http://" host, then the page and its parameters in order, each value encoded.
QString url(const QString& host, const char* page, const QList<Param>& params) {
    // The host goes in unencoded, so "h:8080" stays as written. A page with no parameters still
    // ends in '?'.
    QString u = QStringLiteral("http://") + host + QLatin1Char('/') + QLatin1String(page) + QLatin1Char('?');
    // The '&' goes only between parameters, so two of them give "?a=1&b=2" with no trailing
    // separator.
    bool first = true;
    for (const auto& [name, value] : params) {
        if (!first)
            u += QLatin1Char('&');
        first = false;
        u += QLatin1String(name) + QLatin1Char('=') + encoded(value);
    }
    return u;
}

// A page of the school's server that names the student: Code, StuSN and StuPass come first.
QString studentUrl(const QString& host, const char* page, const Student& s, std::initializer_list<Param> rest) {
    QList<Param> params{
        {"Code", s.code}, {"StuSN", s.studentNo}, {"StuPass", Module_Functions::HashPassword(s.password, s.code)}};
    // The page's own parameters follow StuPass in the order listed.
    params.append(QList<Param>(rest));
    return url(host, page, params);
}

} // namespace

QString TrimBlanks(const QString& text) {
    // Only U+0020 is trimmed, so tabs and line breaks stay, unlike with QString::trimmed. An
    // all-blank text gives an empty result.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString RandomKey() {
    // The value is scaled and floored. For example, 0.1234567 gives floor(123456.7) = 123456, sent
    // as "123456".
    const double r = static_cast<double>(Rnd());
    return QString::number(static_cast<long>(std::floor(r * 1000000.0)));
}

void ReseedRandomKeys() {
    Randomize();
}

QString StuLoginUrl(const QString& host, const Student& s, const QString& appVersion, const QString& key) {
    QString version = appVersion;
    // Dots are dropped only for this page: "2.1.5" is sent as "215". MediaSaveStuLoginUrl sends
    // the version with its dots.
    version.remove(QLatin1Char('.'));
    return studentUrl(host, "StuLogin.aspx", s, {{"Version", version}, {"key", key}});
}

QString CheckMacUrl(const QString& host, const Student& s, const QString& macId, const QString& computerName,
                    const QString& key) {
    return studentUrl(host, "CheckMac.aspx", s, {{"MacID", macId}, {"ComputerName", computerName}, {"key", key}});
}

QString ClassList1Url(const QString& host, const Student& s, const QString& key) {
    // This page names its key "Key" with a capital K, where the other pages use "key".
    return studentUrl(host, "ClassList1.aspx", s, {{"Key", key}});
}

QString ClassList2Url(const QString& host, const Student& s, const QString& groupId, const QString& classId,
                      const QString& key) {
    return studentUrl(host, "ClassList2.aspx", s, {{"GroupID", groupId}, {"ClassID", classId}, {"key", key}});
}

QString GetClassPointUrl(const QString& host, const Student& s, const QString& classId, const QString& key) {
    return studentUrl(host, "GetClassPoint.aspx", s, {{"ClassID", classId}, {"key", key}});
}

QString GetClassWeekNoteUrl(const QString& host, const QString& classId, const QString& weekId, const QString& key) {
    // This page carries no student triple: only the class, the week and the key.
    return url(host, "GetClassWeekNote.aspx", {{"ClassID", classId}, {"WeekID", weekId}, {"key", key}});
}

QString MovieListUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                     const QString& key) {
    return studentUrl(host, "MovieList.aspx", s, {{"MovieID", movieId}, {"ClassID", classId}, {"key", key}});
}

QString CheckPointUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                      const QString& key) {
    return studentUrl(host, "CheckPoint.aspx", s, {{"MovieID", movieId}, {"ClassID", classId}, {"key", key}});
}

QString SaveStuLoginUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                        const QString& flag, const QString& key) {
    return studentUrl(host, "SaveStuLogin.aspx", s,
                      {{"MovieID", movieId}, {"ClassID", classId}, {"Flag", flag}, {"key", key}});
}

QString SaveStuLogoutUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                         const QString& flag, const QString& key) {
    return studentUrl(host, "SaveStuLogout.aspx", s,
                      {{"MovieID", movieId}, {"ClassID", classId}, {"Flag", flag}, {"key", key}});
}

QString KeepSessionUrl(const QString& mediaHost, const QString& key) {
    return url(mediaHost, "KeepSession.aspx", {{"key", key}});
}

QString MediaSaveStuLoginUrl(const QString& mediaHost, const QString& studentNo, const QString& movieId,
                             const QString& classId, const QString& flag, const QString& appVersion,
                             const QString& schoolCode, const QString& key) {
    // The media host receives the student number and school code as given, with no password field.
    return url(mediaHost, "SaveStuLogin.aspx",
               {{"StuSN", studentNo},
                {"MovieID", movieId},
                {"ClassID", classId},
                {"Flag", flag},
                {"Version", appVersion},
                {"CustID", schoolCode},
                {"key", key}});
}

QString MediaLogoutCopy(const QString& logoutUrl, const QString& serverHost, const QString& mediaHost) {
    // An empty server host leaves the stored URL unchanged.
    if (serverHost.isEmpty())
        return logoutUrl;
    QString copy = logoutUrl;
    return copy.replace(serverHost, mediaHost, Qt::CaseSensitive);
}

QString MovieToken(const QString& studentNo, const QString& movieFile, const QString& nonce) {
    const BuildSettings& b = buildSettings();
    // The student number is trimmed here just as GetMovieUrlS3Url trims the StuSN it sends, so the
    // hash and the request carry the same text. The file name and nonce are hashed as given.
    return Module_MD5::Md5Hex(b.movieTokenKey1 + TrimBlanks(studentNo) + b.movieTokenKey2 + movieFile + nonce);
}

QString GetMovieUrlS3Url(const QString& mediaHost, const QString& nonce, const QString& studentNo,
                         const QString& movieFile, const QString& schoolCode) {
    // Key2 sends the same nonce that MovieToken hashed into Key. For Code, school code "A123"
    // becomes "0123", and an empty or one-character code gives "0".
    return url(mediaHost, "GetMovieURLS3.aspx",
               {{"Key2", nonce},
                {"Key", MovieToken(studentNo, movieFile, nonce)},
                {"StuSN", TrimBlanks(studentNo)},
                {"Movie", movieFile},
                {"Code", QStringLiteral("0") + schoolCode.mid(1)}});
}

} // namespace Protocol
