/*
 * Parses the servers' answers. SplitRows cuts a list answer at "<br/>", and the Read functions
 * turn a row's comma- or semicolon-separated fields into small records, giving nullopt when too
 * few fields arrive. The status checks compare a week status as exact text against the WeekStatus
 * constants. The number helpers check, read and print decimal text with '.' as the point, whatever
 * the locale.
 */
#include "service/Protocol.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>

// The readers of the servers' answers.
namespace Protocol {

namespace {
// These are the blanks for IsNumeric and LeadingNumber: space, tab, CR and LF only.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// This accepts ASCII digits only, whereas QChar::isDigit also accepts the digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QList<Row> SplitRows(const QString& answer) {
    QList<Row> rows;
    if (answer.isEmpty())
        return rows;
    // Empty pieces are kept while splitting so that each index stays a position among all the
    // pieces. For example, "a<br/><br/>b" gives rows 0:"a" and 2:"b".
    const QStringList pieces = answer.split(QStringLiteral("<br/>"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].isEmpty())
            rows.append({static_cast<int>(i), pieces[i]});
    }
    return rows;
}

LoginAnswer ReadLoginAnswer(const QString& answer) {
    // Only these exact texts fail: " -1" or "-1\n" does not match and falls through to
    // Unreachable.
    if (answer.isEmpty() || answer == QLatin1String("-1") || answer == QLatin1String("-2") ||
        answer == QLatin1String("-3"))
        return {LoginAnswer::Failed, {}};
    // Any answer that starts with '1' is good. "1,X" gives the name "X", while "1" or "10" gives
    // an empty name.
    if (answer.startsWith(QLatin1Char('1'))) {
        if (answer.size() >= 2 && answer[1] == QLatin1Char(','))
            return {LoginAnswer::Good, answer.mid(2)};
        return {LoginAnswer::Good, {}};
    }
    // Anything else, such as "0" or an HTML page, counts as Unreachable.
    return {LoginAnswer::Unreachable, {}};
}

std::optional<ClassRow> ReadClassRow(const QString& row) {
    const qsizetype comma = row.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const qsizetype next = row.indexOf(QLatin1Char(','), comma + 1);
    // The name runs from the first comma to the second, or to the end when there is no second
    // comma. For example, "k;c,Math,x" gives key "k;c" and name "Math".
    return ClassRow{row.left(comma), row.mid(comma + 1, next < 0 ? -1 : next - comma - 1)};
}

std::optional<ClassKey> ReadClassKey(const QString& key) {
    // For example, "7;12;9" gives group "7" and class "12". An empty key splits into one empty
    // part and gives nullopt.
    const QStringList parts = key.split(QLatin1Char(';'));
    if (parts.size() < 2)
        return std::nullopt;
    return ClassKey{parts[0], parts[1]};
}

std::optional<WeekRow> ReadWeekRow(const QString& row) {
    const QStringList f = row.split(QLatin1Char(','));
    // Fields beyond the fourth are ignored, and a comma inside a title shifts every later field.
    if (f.size() < 4)
        return std::nullopt;
    return WeekRow{f[0], f[1], f[2], f[3]};
}

bool IsWatchable(const QString& status) {
    // The status is compared as exact text, so " 1" with a leading blank counts as watchable.
    return status != WeekStatus::CannotBeTaken && status != WeekStatus::NothingToMakeUp &&
           status != WeekStatus::NotUploaded;
}

bool CanBeMadeUp(const QString& status) {
    return std::find(std::begin(WeekStatus::MakeUps), std::end(WeekStatus::MakeUps), status) !=
           std::end(WeekStatus::MakeUps);
}

std::optional<DiscRow> ReadDiscRow(const QString& row) {
    const QStringList f = row.split(QLatin1Char(','));
    // For example, "a,0042,b" gives file "0042.mp4". The id is never converted to a number, so its
    // leading zeros are kept.
    if (f.size() < 3 || f[1].isEmpty() || !std::all_of(f[1].begin(), f[1].end(), isDigit))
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
    // For example, " -1.5e+3 " passes. "1e" fails because the exponent has no digits.
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    // The mantissa counts digits on both sides of the point, so ".", "+" and "" are rejected here,
    // while ".5" and "5." pass.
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
        // Blanks are skipped anywhere, not only at the start, so "1 2" reads as 12.
        if (isBlank(c))
            continue;
        if (isDigit(c)) {
            number += c;
            (inExponent ? exponentDigit : seenDigit) = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
                   (number.isEmpty() || (inExponent && number.back().toLower() == QLatin1Char('e')))) {
            // A sign is taken only at the very start or right after the exponent letter, so
            // "-3e-2" keeps both signs.
            number += c;
        } else if (c == QLatin1Char('.') && !seenPoint && !inExponent) {
            number += c;
            seenPoint = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit && !inExponent) {
            // The exponent letter needs a mantissa digit before it, so "e5" stops at once and
            // gives 0.
            number += c;
            inExponent = true;
        } else {
            // Any other character ends the number: "12abc" reads 12, and "1.2.3" stops at the
            // second point, giving 1.2.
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

QString NumberText(double value) {
    // This also catches -0.0, which compares equal to 0.
    if (value == 0)
        return QStringLiteral("0");
    // A whole number shows as its digits up to fifteen of them (100000, not 1e+05); beyond that, and
    // for fractions, the shortest text that reads back as the same number.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 0);
    // 1e15 is whole but not below the bound, so it prints as "1e+15". A fraction such as 0.1
    // prints as "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace Protocol
