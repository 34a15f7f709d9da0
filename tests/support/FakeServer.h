#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A scripted HTTP server on 127.0.0.1, for the tests of everything that talks to the school's
// server or the media host. It listens on a free port of its own and answers on threads of its own
// while the test waits in a blocking request; it stops when destroyed.
//
//     FakeServer s;
//     Module1::ServerHost = s.hostPort();               // "127.0.0.1:<port>"
//     s.answer(Page::Login, "1,王小明");                // every request to that path, from now on
//     s.answer(Page::Record, "0");                      // a sequence: "0" once, then "1" for good
//     s.queue(Page::Record, "1");
//     ... run the code under test ...
//     s.targets();  // {"/StuLogin.aspx?Code=&StuSN=...", ...} in the order received
//
// The pages' paths are in PagePaths.h. A path nobody scripted answers 404 with the body "not
// scripted". Paths are matched exactly, as sent (not decoded), without the query.
class FakeServer {
public:
    // One scripted answer.
    struct Reply {
        QByteArray body;
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> headers; // extra response headers, e.g. {"Location", url}
        int delayMs = 0;      // wait this long before answering (ended early when the server stops)
        qint64 cutAfter = -1; // >= 0: announce the whole body, send this many bytes, drop the connection
        QString filePath;     // non-empty: serve this file (body ignored), with Range requests honoured

        Reply() = default;
        Reply(const QString& text, int status = 200) : body(text.toUtf8()), status(status) {}
        Reply(const char* text, int status = 200) : Reply(QString::fromUtf8(text), status) {}
    };

    // One request as received.
    struct Request {
        QString method;
        QString path;  // as sent, not decoded
        QString query; // the text after the first "?", as sent; empty when there is none
        QList<QPair<QString, QString>> headers;
        QString target() const { return query.isEmpty() ? path : path + QLatin1Char('?') + query; }
        QString header(const QString& name) const; // first header of that name (any case), or empty
    };

    // Http, or https with a certificate for 127.0.0.1 that it signed itself (which no client trusts).
    enum class Scheme { Http, HttpsSelfSigned };

    explicit FakeServer(Scheme scheme = Scheme::Http);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // The https server's certificate (PEM), for a test whose client is to trust it; empty for http.
    QByteArray certificatePem() const;

    quint16 port() const;
    QString hostPort() const;                 // "127.0.0.1:<port>"
    QString url(const QString& target) const; // "http://127.0.0.1:<port>" + target ("https://" for https)

    // Every later request to the path gets this reply (replacing what was scripted for it).
    void answer(const QString& path, const Reply& reply);
    // Appends a reply to the path's script: each request takes the first reply of the script and
    // removes it while more remain, so the last one stays for every later request.
    void queue(const QString& path, const Reply& reply);
    // Serves a file at the path, Range requests included.
    void serveFile(const QString& path, const QString& filePath, const QByteArray& contentType = "video/mp4");

    QList<Request> requests() const;
    QStringList targets() const;          // path?query of every request, in order
    int count(const QString& path) const; // requests to that path so far
    void clearRequests();
    // Waits until at least n requests have come in; false when the time ran out first.
    bool waitForRequests(int n, int timeoutMs = 5000) const;
    // Runs on the server's thread as each request comes in, before it is answered, while the
    // client waits for the answer (an empty function: nothing).
    void onRequest(std::function<void(const Request&)> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
