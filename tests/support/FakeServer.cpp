/*
 * Runs a scripted HTTP or self-signed HTTPS server for tests, driven by cpp-httplib on a
 * background thread. Every GET is recorded and answered from its path's script under one mutex
 * that the test-side calls share. A condition variable lets waitForRequests wake as requests
 * arrive and lets delayed answers end when the destructor stops the server. Replies can be whole
 * bodies, bodies cut short to drop the connection, or files streamed in chunks.
 */
#include "FakeServer.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <thread>

namespace {
// A certificate for 127.0.0.1, valid from now for a day, signed with its own new key; pem receives it.
std::unique_ptr<httplib::SSLServer> selfSignedServer(QByteArray& pem) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert)
        throw std::runtime_error("the fake server could not make a key");
    // Version 2 is X.509 v3; the subject doubles as issuer, which makes the certificate
    // self-signed, and its validity starts a minute before now.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    // If the memory BIO cannot be made, pem stays empty while the server is still built.
    if (BIO* out = BIO_new(BIO_s_mem())) {
        PEM_write_bio_X509(out, cert);
        char* data = nullptr;
        const long size = BIO_get_mem_data(out, &data);
        pem = QByteArray(data, static_cast<qsizetype>(size));
        BIO_free(out);
    }
    auto server = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!server->is_valid())
        throw std::runtime_error("the fake server could not set up its certificate");
    return server;
}
} // namespace

struct FakeServer::Impl {
    std::unique_ptr<httplib::Server> server;
    bool secure = false;
    QByteArray certificatePem;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed; // a request came in, or the server is stopping
    bool stopping = false;
    QMap<QString, QList<Reply>> scripts;
    QList<Request> received;
    std::function<void(const Request&)> observer;

    // With script {"0","1"}, the first request takes "0" and leaves {"1"}, which then answers
    // every later request; an unscripted path or an empty script gets a text 404.
    Reply take(const QString& path) {
        auto it = scripts.find(path);
        if (it == scripts.end() || it->isEmpty()) {
            Reply notFound("not scripted", 404);
            notFound.contentType = "text/plain";
            return notFound;
        }
        return it->size() > 1 ? it->takeFirst() : it->first();
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = QString::fromStdString(req.method);
        // The target is split at its first '?': "/a?b=1?c" gives path "/a" and query "b=1?c".
        const QString target = QString::fromUtf8(req.target.data(), static_cast<qsizetype>(req.target.size()));
        const qsizetype mark = target.indexOf(QLatin1Char('?'));
        r.path = mark < 0 ? target : target.left(mark);
        r.query = mark < 0 ? QString() : target.mid(mark + 1);
        for (const auto& [name, value] : req.headers)
            r.headers.append({QString::fromStdString(name), QString::fromStdString(value)});

        Reply reply;
        {
            std::unique_lock lock(mutex);
            received.append(r);
            // The observer runs with the mutex held, so it must not call the FakeServer methods
            // that take the same lock.
            if (observer)
                observer(r);
            reply = take(r.path);
            // The notify comes before the delay so a waiting test sees the request at once; the
            // delay's wait releases the lock, so other requests and test calls go on meanwhile,
            // and it ends early only when stopping is set.
            changed.notify_all();
            if (reply.delayMs > 0)
                changed.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
        }

        // A file answered with 200 is left to the library, which makes it 206 for a Range request.
        if (reply.filePath.isEmpty() || reply.status != 200)
            res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name.toStdString(), value.toStdString());
        const std::string type = reply.contentType.toStdString();
        if (!reply.filePath.isEmpty()) {
            serveFile(reply.filePath, type, res);
        } else if (reply.cutAfter >= 0) {
            const QByteArray body = reply.body;
            const auto cut = static_cast<size_t>(std::min<qint64>(reply.cutAfter, body.size()));
            res.set_content_provider(static_cast<size_t>(body.size()), type,
                                     [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                         const size_t end = std::min(offset + length, cut);
                                         if (offset < end)
                                             sink.write(body.constData() + offset, end - offset);
                                         return false; // drops the connection before the rest
                                     });
        } else {
            res.set_content(reply.body.constData(), static_cast<size_t>(reply.body.size()), type.c_str());
        }
    }

    static void serveFile(const QString& filePath, const std::string& type, httplib::Response& res) {
        // The shared pointer keeps the file open for as long as the provider lambda lives; a file
        // that cannot be opened answers 404, whatever status was scripted.
        auto file = std::make_shared<QFile>(filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            res.status = 404;
            return;
        }
        res.set_content_provider(
            static_cast<size_t>(file->size()), type, [file](size_t offset, size_t length, httplib::DataSink& sink) {
                // Each call seeks to the requested offset and sends at most 64 KiB, returning true
                // to be called again; a failed seek or an empty read ends the transfer.
                if (!file->seek(static_cast<qint64>(offset)))
                    return false;
                const QByteArray chunk = file->read(static_cast<qint64>(std::min<size_t>(length, 64 * 1024)));
                if (chunk.isEmpty())
                    return false;
                sink.write(chunk.constData(), static_cast<size_t>(chunk.size()));
                return true;
            });
    }
};

QString FakeServer::Request::header(const QString& name) const {
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return QString();
}

FakeServer::FakeServer(Scheme scheme) : d(std::make_unique<Impl>()) {
    d->secure = scheme == Scheme::HttpsSelfSigned;
    if (d->secure)
        d->server = selfSignedServer(d->certificatePem);
    else
        d->server = std::make_unique<httplib::Server>();
    // Only GET is routed to handle.
    d->server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { d->handle(req, res); });
    d->port = d->server->bind_to_any_port("127.0.0.1");
    if (d->port <= 0)
        throw std::runtime_error("the fake server found no free loopback port");
    // The constructor returns only once the listen loop is running on its own thread.
    d->thread = std::thread([this] { d->server->listen_after_bind(); });
    while (!d->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
    {
        // stopping is set and announced before the server stops, so a handler waiting out its
        // delay returns at once instead of holding up the join.
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    d->server->stop();
    d->thread.join();
}

QByteArray FakeServer::certificatePem() const {
    return d->certificatePem;
}

quint16 FakeServer::port() const {
    return static_cast<quint16>(d->port);
}

QString FakeServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(d->port);
}

QString FakeServer::url(const QString& target) const {
    return (d->secure ? QStringLiteral("https://") : QStringLiteral("http://")) + hostPort() + target;
}

void FakeServer::answer(const QString& path, const Reply& reply) {
    std::lock_guard lock(d->mutex);
    // The script is replaced by this single reply; queue then appends after it.
    d->scripts[path] = {reply};
}

void FakeServer::queue(const QString& path, const Reply& reply) {
    std::lock_guard lock(d->mutex);
    d->scripts[path].append(reply);
}

void FakeServer::serveFile(const QString& path, const QString& filePath, const QByteArray& contentType) {
    Reply r;
    r.filePath = filePath;
    r.contentType = contentType;
    answer(path, r);
}

QList<FakeServer::Request> FakeServer::requests() const {
    std::lock_guard lock(d->mutex);
    // Returns a copy taken under the lock; targets and count work on such a snapshot.
    return d->received;
}

QStringList FakeServer::targets() const {
    QStringList list;
    for (const Request& r : requests())
        list.append(r.target());
    return list;
}

int FakeServer::count(const QString& path) const {
    const QList<Request> all = requests();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Request& r) { return r.path == path; }));
}

void FakeServer::clearRequests() {
    std::lock_guard lock(d->mutex);
    d->received.clear();
}

bool FakeServer::waitForRequests(int n, int timeoutMs) const {
    std::unique_lock lock(d->mutex);
    // The predicate is checked first, so enough requests already received return true at once;
    // received counts from the last clearRequests.
    return d->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this, n] { return d->received.size() >= n; });
}

void FakeServer::onRequest(std::function<void(const Request&)> observer) {
    std::lock_guard lock(d->mutex);
    // Replaces any earlier observer; it is called from handle under the mutex.
    d->observer = std::move(observer);
}
