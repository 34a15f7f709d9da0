/*
 * Parses the demo servers' log lines, of the form "host path?query", into Requests, reads the log
 * file a piece at a time, and matches what was requested against a list of Expected values. Each
 * Value pairs a readable form for messages with a check that may also look at the whole request.
 */
#include "Requests.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

QString Request::param(const QString& name) const {
    // The first parameter of that name wins; a missing parameter and an empty one both give an
    // empty string.
    for (const auto& [n, v] : params)
        if (n == name)
            return v;
    return QString();
}

Request parseRequest(const QString& line) {
    Request r;
    r.line = line;
    const qsizetype blank = line.indexOf(' ');
    // With no space the whole line is the host and the path stays empty, as QString::left with a
    // negative count returns the whole string.
    r.host = line.left(blank);
    const QString target = blank < 0 ? QString() : line.mid(blank + 1);
    const qsizetype mark = target.indexOf('?');
    r.path = target.left(mark);
    if (mark >= 0) {
        r.query = target.mid(mark + 1);
        for (const QString& pair : r.query.split('&')) {
            const qsizetype eq = pair.indexOf('=');
            // A pair without "=" keeps its name with an empty value; order and duplicates stay as
            // sent.
            r.params.append({pair.left(eq), eq < 0 ? QString() : pair.mid(eq + 1)});
        }
    }
    return r;
}

void RequestLog::read() {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A file shorter than what was already read means it was written afresh, so reading starts
    // over; requests already taken in stay in all_.
    if (f.size() < offset_) { // the servers started afresh
        offset_ = 0;
        partial_.clear();
    }
    f.seek(offset_);
    const QByteArray more = f.readAll();
    offset_ += more.size();
    // Bytes after the last newline wait in partial_ until a later read completes the line.
    partial_ += more;
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0) {
        all_.append(parseRequest(QString::fromUtf8(partial_.left(end))));
        partial_.remove(0, end + 1);
    }
}

QList<Request> RequestLog::pages(qsizetype from) const {
    QList<Request> out;
    for (qsizetype i = from; i < all_.size(); ++i)
        if (!all_[i].isVideo())
            out.append(all_[i]);
    return out;
}

QList<Request> RequestLog::videos(qsizetype from) const {
    QList<Request> out;
    for (qsizetype i = from; i < all_.size(); ++i)
        if (all_[i].isVideo())
            out.append(all_[i]);
    return out;
}

QString RequestLog::text() const {
    QString t;
    for (const Request& r : all_)
        t += QStringLiteral("  ") + r.line + '\n';
    // Used in failure messages; an empty log reads "(empty)".
    return t.isEmpty() ? QStringLiteral("  (empty)\n") : t;
}

Value is(const QString& text) {
    return {text, [text](const QString& v, const Request&) { return v == text; }};
}

Value randomKey() {
    // Accepts "0" or one to six digits without a leading zero: "999999" passes, while "012" and
    // "1000000" fail.
    static const QRegularExpression key(QStringLiteral("^(0|[1-9][0-9]{0,5})$"));
    return {QStringLiteral("<random key>"), [](const QString& v, const Request&) { return key.match(v).hasMatch(); }};
}

Value oneOf(const QStringList& texts, const QString& shown) {
    return {shown, [texts](const QString& v, const Request&) { return texts.contains(v); }};
}

QString Expected::shown() const {
    if (sameQueryAsPrevious)
        return host + ' ' + path + QStringLiteral("?<the query of the request before>");
    QStringList pairs;
    for (const auto& [name, value] : params)
        pairs.append(name + '=' + value.shown);
    return host + ' ' + path + '?' + pairs.join('&');
}

QStringList compare(const QList<Expected>& expected, const QList<Request>& made) {
    QStringList problems;
    // Requests are matched by position, so one missing request shifts every later one and each of
    // them is reported.
    for (qsizetype i = 0; i < std::max(expected.size(), made.size()); ++i) {
        const QString n = QString::number(i + 1);
        if (i >= made.size()) {
            problems.append(QStringLiteral("request %1 was not made: %2").arg(n, expected[i].shown()));
            continue;
        }
        const Request& r = made[i];
        if (i >= expected.size()) {
            problems.append(QStringLiteral("request %1 was not expected: %2").arg(n, r.line));
            continue;
        }
        const Expected& e = expected[i];
        // A wrong host or path skips the parameter checks for that request.
        if (r.host != e.host || r.path != e.path) {
            problems.append(QStringLiteral("request %1 is %2, expected %3").arg(n, r.line, e.shown()));
            continue;
        }
        if (e.sameQueryAsPrevious) {
            // The first request can never repeat a query.
            if (i == 0 || made[i - 1].query != r.query)
                problems.append(
                    QStringLiteral("request %1 does not repeat the query of the one before: %2").arg(n, r.line));
            continue;
        }
        QStringList names, wanted;
        for (const auto& p : r.params)
            names.append(p.first);
        for (const auto& p : e.params)
            wanted.append(p.first);
        // Names must match in count and order, which also keeps the index k below valid for both
        // lists.
        if (names != wanted) {
            problems.append(QStringLiteral("request %1 has the parameters %2, expected %3: %4")
                                .arg(n, names.join(','), wanted.join(','), r.line));
            continue;
        }
        for (qsizetype k = 0; k < e.params.size(); ++k) {
            const auto& [name, value] = e.params[k];
            if (!value.ok(r.params[k].second, r))
                problems.append(QStringLiteral("request %1 sends %2=%3, expected %2=%4")
                                    .arg(n, name, r.params[k].second, value.shown));
        }
    }
    return problems;
}

QString md5Hex(const QString& text) {
    // The text is hashed as its Latin-1 bytes.
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}
