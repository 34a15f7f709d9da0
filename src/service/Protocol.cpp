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

QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

using Param = std::pair<const char*, QString>;

// "http://" host, then the page and its parameters in order, each value encoded.
QString url(const QString& host, const char* page, const QList<Param>& params) {
    QString u = QStringLiteral("http://") + host + QLatin1Char('/') + QLatin1String(page) + QLatin1Char('?');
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
        {"Code", s.code}, {"StuSN", s.studentNo}, {"StuPass", Module_Functions::HashPassword(s.password)}};
    params.append(QList<Param>(rest));
    return url(host, page, params);
}

// The student number without its leading and trailing blanks.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString RandomKey() {
    const double r = static_cast<double>(Rnd());
    return QString::number(static_cast<long>(std::floor(r * 1000000.0)));
}

void ReseedRandomKeys() {
    Randomize();
}

QString StuLoginUrl(const QString& host, const Student& s, const QString& appVersion, const QString& key) {
    QString version = appVersion;
    version.remove(QLatin1Char('.'));
    return studentUrl(host, "StuLogin.aspx", s, {{"Version", version}, {"key", key}});
}

QString CheckMacUrl(const QString& host, const Student& s, const QString& macId, const QString& computerName,
                    const QString& key) {
    return studentUrl(host, "CheckMac.aspx", s, {{"MacID", macId}, {"ComputerName", computerName}, {"key", key}});
}

QString ClassList1Url(const QString& host, const Student& s, const QString& key) {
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
    if (serverHost.isEmpty())
        return logoutUrl;
    QString copy = logoutUrl;
    return copy.replace(serverHost, mediaHost, Qt::CaseSensitive);
}

QString MovieToken(const QString& studentNo, const QString& movieFile, const QString& nonce) {
    const BuildSettings& b = buildSettings();
    return Module_MD5::Md5Hex(b.movieTokenKey1 + trimBlanks(studentNo) + b.movieTokenKey2 + movieFile + nonce);
}

QString GetMovieUrlS3Url(const QString& mediaHost, const QString& nonce, const QString& studentNo,
                         const QString& movieFile, const QString& schoolCode) {
    return url(mediaHost, "GetMovieURLS3.aspx",
               {{"Key2", nonce},
                {"Key", MovieToken(studentNo, movieFile, nonce)},
                {"StuSN", trimBlanks(studentNo)},
                {"Movie", movieFile},
                {"Code", QStringLiteral("0") + schoolCode.mid(1)}});
}

QList<Row> SplitRows(const QString& answer) {
    QList<Row> rows;
    if (answer.isEmpty())
        return rows;
    const QStringList pieces = answer.split(QStringLiteral("<br/>"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].isEmpty())
            rows.append({static_cast<int>(i), pieces[i]});
    }
    return rows;
}

LoginAnswer ReadLoginAnswer(const QString& answer) {
    if (answer.isEmpty() || answer == QLatin1String("-1") || answer == QLatin1String("-2") ||
        answer == QLatin1String("-3"))
        return {LoginAnswer::Failed, {}};
    if (answer.startsWith(QLatin1Char('1'))) {
        if (answer.size() >= 2 && answer[1] == QLatin1Char(','))
            return {LoginAnswer::Good, answer.mid(2)};
        return {LoginAnswer::Good, {}};
    }
    return {LoginAnswer::Unreachable, {}};
}

std::optional<ClassRow> ReadClassRow(const QString& row) {
    const qsizetype comma = row.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const qsizetype next = row.indexOf(QLatin1Char(','), comma + 1);
    return ClassRow{row.left(comma), row.mid(comma + 1, next < 0 ? -1 : next - comma - 1)};
}

std::optional<ClassKey> ReadClassKey(const QString& key) {
    const QStringList parts = key.split(QLatin1Char(';'));
    if (parts.size() < 2)
        return std::nullopt;
    return ClassKey{parts[0], parts[1]};
}

std::optional<WeekRow> ReadWeekRow(const QString& row) {
    const QStringList f = row.split(QLatin1Char(','));
    if (f.size() < 4)
        return std::nullopt;
    return WeekRow{f[0], f[1], f[2], f[3]};
}

bool IsWatchable(const QString& status) {
    return status != QLatin1String("1") && status != QLatin1String("4") && status != QLatin1String("6");
}

bool CanBeMadeUp(const QString& status) {
    return status == QLatin1String("2") || status == QLatin1String("3") || status == QLatin1String("5");
}

std::optional<DiscRow> ReadDiscRow(const QString& row) {
    const QStringList f = row.split(QLatin1Char(','));
    if (f.size() < 3 || !IsNumeric(f[1]))
        return std::nullopt;
    return DiscRow{f[1]};
}

bool IsNumeric(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && isDigit(text[i]))
            ++i;
        return i - start;
    };
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    while (i < n && isBlank(text[i]))
        ++i;
    return i == n;
}

double LeadingNumber(const QString& text) {
    // The characters of the number with the blanks between them dropped, as far as they form one.
    QString number;
    bool seenDigit = false, seenPoint = false, inExponent = false, exponentDigit = false;
    for (const QChar c : text) {
        if (isBlank(c))
            continue;
        if (isDigit(c)) {
            number += c;
            (inExponent ? exponentDigit : seenDigit) = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
                   (number.isEmpty() || (inExponent && number.back().toLower() == QLatin1Char('e')))) {
            number += c;
        } else if (c == QLatin1Char('.') && !seenPoint && !inExponent) {
            number += c;
            seenPoint = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit && !inExponent) {
            number += c;
            inExponent = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    if (inExponent && !exponentDigit) {
        // "12e" or "12e-": the exponent never started.
        while (!number.isEmpty() && !isDigit(number.back()))
            number.chop(1);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return value;
}

} // namespace Protocol
