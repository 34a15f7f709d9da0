/*
 * Downloads an https URL to a file through libcurl, or through a test handler when one is
 * installed. ToFile checks the scheme, writes into path plus ".part", and renames that onto path
 * only when both the transfer and the writes succeeded. fetch sets up one easy handle per call,
 * with https-only redirects, certificate checks, no-cache headers and stall timeouts. The handler
 * and the certificate-authority path live in function-local statics read on every call, so install
 * and setCertificateAuthorities take effect from the next download on.
 */
#include "platform/Download.h"

#include <QFile>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {
DownloadSeam::Handler& handler() {
    // Empty until DownloadSeam::install sets it; while empty, ToFile does the real download.
    static DownloadSeam::Handler h;
    return h;
}

QString& authorities() {
    static QString file;
    return file;
}

// libcurl's write callback. Returning any count other than size * count (0 here on a short write)
// makes curl_easy_perform fail, so a full disk ends the transfer.
size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<QFile*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    return file->write(data, n) == n ? size * count : 0;
}

bool fetch(const QString& url, QFile& out) {
    static std::once_flag once;
    // Global libcurl setup runs once per process, on the first fetch, even when several threads
    // reach it together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return false;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    // The header list must outlive curl_easy_perform, so it is freed only when fetch returns.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
    const QByteArray address = url.toUtf8();
    const QByteArray caFile = QFile::encodeName(authorities());
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty authorities path leaves curl's default CA store in use.
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    // Keeps curl from using signals for its timeouts, since ToFile can run on any thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 60L);
    // A download that has stalled for a minute has failed.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &out);
    return curl_easy_perform(h) == CURLE_OK;
}
} // namespace

bool Download::ToFile(const QString& url, const QString& path) {
    if (handler())
        return handler()(url, path);
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    QFile part(path + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool fetched = fetch(url, part);
    // flush catches buffered bytes that could not reach the disk. A flush error drops the .part
    // file even when the transfer itself reported success.
    const bool written = part.flush() && part.error() == QFileDevice::NoError;
    part.close();
    if (!fetched || !written) {
        part.remove();
        return false;
    }
    // QFile::rename does not replace an existing file, so any old copy at path is removed first.
    QFile::remove(path);
    if (!part.rename(path)) {
        part.remove();
        return false;
    }
    return true;
}

void Download::setCertificateAuthorities(const QString& pemFile) {
    authorities() = pemFile;
}

void DownloadSeam::install(Handler h) {
    handler() = std::move(h);
}
