// The HTTP module: every transfer of the client on libcurl, and what its result codes mean.
#include "service/HttpTransfer.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <memory>

namespace {

using SteadyClock = std::chrono::steady_clock;
namespace Failure = mWinhttp::Failure;

// One request's progress: the body so far, and whether the head of the answer is coming in.
struct Transfer {
    CURL* handle = nullptr;
    QByteArray body;
    bool headOpen = false;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const auto n = static_cast<qsizetype>(size * count);
    if (n > mWinhttp::kMaxAnswerBytes - t->body.size()) {
        // Taking no byte of it ends the transfer here.
        t->tooLarge = true;
        return 0;
    }
    if (t->body.capacity() == 0) {
        // The whole body at once when the server announces its length within the bound.
        curl_off_t announced = -1;
        if (curl_easy_getinfo(t->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0 &&
            announced <= mWinhttp::kMaxAnswerBytes)
            t->body.reserve(static_cast<qsizetype>(announced));
    }
    t->body.append(data, n);
    return size * count;
}

// Each line of a head; the blank one ends it (a 100 Continue's head is followed by another).
size_t onHeader(char* line, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    static_cast<Transfer*>(user)->headOpen = !(n <= 2 && (n == 0 || line[0] == '\r' || line[0] == '\n'));
    return n;
}

// Called once the connection stands, right before the request goes out: the answer's head is due.
int onRequestReady(void* user, char*, char*, int, int) {
    static_cast<Transfer*>(user)->headOpen = true;
    return CURL_PREREQFUNC_OK;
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

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

long failureNumber(const HttpTransfer::Outcome& o) {
    if (o.tooLarge)
        return Failure::AnswerTooLarge;
    switch (static_cast<CURLcode>(o.curlCode)) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Only http and https are let through; another scheme met on the way is a redirect's.
        return o.redirected ? Failure::RedirectFailed : Failure::UnknownScheme;
    case CURLE_URL_MALFORMAT:
        return Failure::InvalidUrl;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return Failure::NameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return Failure::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::Timeout;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return Failure::ConnectionBroken;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
#if LIBCURL_VERSION_NUM >= 0x080600
    case CURLE_TOO_LARGE:
#endif
        return Failure::InvalidResponse;
    case CURLE_TOO_MANY_REDIRECTS:
        return Failure::RedirectFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
        switch (o.certVerifyResult) {
        case 0: // the chain verified; the name did not match
            return Failure::CertNameInvalid;
        case 9:  // not yet valid
        case 10: // expired
            return Failure::CertDateInvalid;
        default:
            return Failure::CertAuthorityInvalid;
        }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return Failure::SecureFailure;
    case CURLE_OUT_OF_MEMORY:
        // libcurl rejects a head that passes its bound on the header size as if out of memory: an
        // answer that no server of ours sends.
        return o.inAnswerHead ? Failure::InvalidResponse : Failure::OutOfHandles;
    case CURLE_FAILED_INIT:
        return Failure::OutOfHandles;
    default:
        return Failure::Internal;
    }
}

HttpTransfer::Answer failed(const HttpTransfer::Outcome& outcome) {
    HttpTransfer::Answer answer;
    answer.failure = failureNumber(outcome);
    return answer;
}

HttpTransfer::Answer get(const QByteArray& url, const mWinhttp::Timeouts& limits, const QByteArray& authorities) {
    HttpTransfer::Outcome outcome;
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        outcome.curlCode = CURLE_FAILED_INIT;
        return failed(outcome);
    }
    CURL* h = handle.get();

    const SteadyClock::time_point deadline = SteadyClock::now() + limits.overall;
    Transfer transfer;
    transfer.handle = h;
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
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    // The stall: once the request is out, less than a byte a second for the stall time (whole
    // seconds, rounded up) ends the transfer as timed out.
    const long stallSeconds = std::max(1L, static_cast<long>((limits.stall.count() + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, onRequestReady);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);

    // The redirects are followed here, hop by hop, and not by libcurl's own following: libcurl
    // limits the hops and the schemes of the next address but cannot refuse a hop from https back
    // to plain http. Each new address is judged before it is asked.
    QByteArray address = url;
    bool secureSeen = false;
    for (int hop = 0;; ++hop) {
        outcome.redirected = hop > 0;
        if (hop > mWinhttp::kMaxRedirects) {
            outcome.curlCode = CURLE_TOO_MANY_REDIRECTS;
            return failed(outcome);
        }
        // Only to http or https, and once over https never back to plain http.
        if (!hasWebScheme(address) || (secureSeen && !isSecure(address))) {
            outcome.curlCode = CURLE_UNSUPPORTED_PROTOCOL;
            return failed(outcome);
        }
        secureSeen = secureSeen || isSecure(address);
        // The whole request, redirects included, ends at the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            outcome.curlCode = CURLE_OPERATION_TIMEDOUT;
            return failed(outcome);
        }
        curl_easy_setopt(h, CURLOPT_URL, address.constData());
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        transfer.body = QByteArray();
        transfer.headOpen = false;

        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK) {
            outcome.curlCode = rc;
            outcome.inAnswerHead = transfer.headOpen;
            outcome.tooLarge = transfer.tooLarge;
            long verify = 0;
            if (curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK)
                outcome.certVerifyResult = verify;
            return failed(outcome);
        }

        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        const char* next = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
        if (!isRedirect(status) || !next) {
            const char* type = nullptr;
            curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
            HttpTransfer::Answer answer;
            answer.body = std::move(transfer.body);
            answer.contentType = type ? QByteArray(type) : QByteArray();
            return answer;
        }
        address = QByteArray(next);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) const HttpTransfer::Api* kestrova_http_api() {
    // libcurl is set up once, by the first caller; the others wait for it.
    static const HttpTransfer::Api table = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return HttpTransfer::Api{&get, &failureNumber};
    }();
    return &table;
}
