// The HTTP module: every transfer of the client on libcurl.
#include "service/HttpTransfer.h"

#include <QString>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

using SteadyClock = std::chrono::steady_clock;

// One request's progress: the body so far, and when the last byte came in.
struct Transfer {
    QByteArray body;
    std::chrono::milliseconds stallLimit{};
    bool requestSent = false;
    bool stalled = false;
    SteadyClock::time_point lastActivity{};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->body.append(data, static_cast<qsizetype>(size * count));
    t->lastActivity = SteadyClock::now();
    return size * count;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->lastActivity = SteadyClock::now();
    return size * count;
}

// Called once the connection stands, right before the request goes out: from here on the stall
// time counts.
int onRequestReady(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->requestSent = true;
    t->lastActivity = SteadyClock::now();
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->requestSent && SteadyClock::now() - t->lastActivity > t->stallLimit) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

HttpTransfer::Answer get(const QByteArray& address, const mWinhttp::Timeouts& limits) {
    HttpTransfer::Answer answer;
    initialiseOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        answer.outcome.curlCode = CURLE_FAILED_INIT;
        return answer;
    }
    CURL* h = handle.get();

    Transfer transfer;
    transfer.stallLimit = limits.stall;
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));

    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A direct connection, as the system's HTTP stack makes by default; no proxy from the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Redirects may go from http to https, never from https back to http.
    const bool secure = QString::fromUtf8(address).startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, onRequestReady);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        answer.outcome.curlCode = rc;
        answer.outcome.stalled = transfer.stalled;
        long verify = 0;
        if (curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK)
            answer.outcome.certVerifyResult = verify;
        long redirects = 0;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK)
            answer.outcome.redirected = redirects > 0;
        return answer;
    }
    const char* type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
    answer.ok = true;
    answer.body = std::move(transfer.body);
    answer.contentType = type ? QByteArray(type) : QByteArray();
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const HttpTransfer::Api* kestrova_http_api() {
    static const HttpTransfer::Api table{&get};
    return &table;
}
