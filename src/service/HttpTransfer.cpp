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
    bool tooLarge = false;
    SteadyClock::time_point lastActivity{};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const auto n = static_cast<qsizetype>(size * count);
    if (n > mWinhttp::kMaxAnswerBytes - t->body.size()) {
        // Taking no byte of it ends the transfer here.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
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

bool isSecure(const QByteArray& url) {
    return url.toLower().startsWith("https://");
}

bool hasWebScheme(const QByteArray& url) {
    return isSecure(url) || url.toLower().startsWith("http://");
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

HttpTransfer::Answer get(const QByteArray& url, const mWinhttp::Timeouts& limits, const QByteArray& authorities) {
    HttpTransfer::Answer answer;
    initialiseOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        answer.outcome.curlCode = CURLE_FAILED_INIT;
        return answer;
    }
    CURL* h = handle.get();

    const SteadyClock::time_point deadline = SteadyClock::now() + limits.overall;
    Transfer transfer;
    transfer.stallLimit = limits.stall;
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));

    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A direct connection, as the system's HTTP stack makes by default; no proxy from the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    if (!authorities.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, authorities.constData());
    // Redirects are followed here, hop by hop, so that each new address is judged before it is asked.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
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

    QByteArray address = url;
    bool secureSeen = false;
    for (int hop = 0;; ++hop) {
        secureSeen = secureSeen || isSecure(address);
        answer.outcome.redirected = hop > 0;
        // The whole request, redirects included, ends at the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            answer.outcome.curlCode = CURLE_OPERATION_TIMEDOUT;
            return answer;
        }
        curl_easy_setopt(h, CURLOPT_URL, address.constData());
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        transfer.body.clear();
        transfer.requestSent = false;

        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK) {
            answer.outcome.curlCode = rc;
            answer.outcome.stalled = transfer.stalled;
            answer.outcome.tooLarge = transfer.tooLarge;
            long verify = 0;
            if (curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK)
                answer.outcome.certVerifyResult = verify;
            return answer;
        }

        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        const char* next = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
        if (!isRedirect(status) || !next) {
            const char* type = nullptr;
            curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
            answer.ok = true;
            answer.body = std::move(transfer.body);
            answer.contentType = type ? QByteArray(type) : QByteArray();
            return answer;
        }
        address = QByteArray(next);
        answer.outcome.redirected = true;
        // Not for ever, only to http or https, and never from https back to plain http.
        if (hop >= mWinhttp::kMaxRedirects) {
            answer.outcome.curlCode = CURLE_TOO_MANY_REDIRECTS;
            return answer;
        }
        if (!hasWebScheme(address) || (secureSeen && !isSecure(address))) {
            answer.outcome.curlCode = CURLE_UNSUPPORTED_PROTOCOL;
            return answer;
        }
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) const HttpTransfer::Api* kestrova_http_api() {
    static const HttpTransfer::Api table{&get};
    return &table;
}
