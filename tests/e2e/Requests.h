#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The demo servers' request log and what the client must have asked: each request's server, page
// and parameters in order, each value as sent.
struct Request {
    QString host; // "school" or "media"
    QString path; // "/StuLogin.aspx"
    QString query;
    QList<QPair<QString, QString>> params;
    QString line;
    // The players' fetches of a part's video, which no page of the protocol makes.
    bool isVideo() const { return host == QLatin1String("media") && path.startsWith(QLatin1String("/media/")); }
    QString param(const QString& name) const;
};

Request parseRequest(const QString& line);

class RequestLog {
public:
    explicit RequestLog(QString path) : path_(std::move(path)) {}
    // Takes in the lines written since the last read.
    void read();
    qsizetype size() const { return all_.size(); }
    // The pages requested from the index on, and the players' video fetches from there.
    QList<Request> pages(qsizetype from) const;
    QList<Request> videos(qsizetype from) const;
    QString text() const;

private:
    QString path_;
    qint64 offset_ = 0;
    QByteArray partial_;
    QList<Request> all_;
};

// One expected value: shown in words, and a test of the value as sent.
struct Value {
    QString shown;
    std::function<bool(const QString& value, const Request& request)> ok;
};
Value is(const QString& text);
Value randomKey(); // the cache-breaking key: a whole number from 0 to 999999 without leading zeros
Value oneOf(const QStringList& texts, const QString& shown);

struct Expected {
    QString host;
    QString path;
    QList<QPair<QString, Value>> params;
    bool sameQueryAsPrevious = false; // the query must be that of the request just before, whole
    QString shown() const;
};

// What differs between the requests expected and those made, in words; empty when they agree.
QStringList compare(const QList<Expected>& expected, const QList<Request>& made);

QString md5Hex(const QString& text);
