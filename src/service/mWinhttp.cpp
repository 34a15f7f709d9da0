#include "service/mWinhttp.h"

#include <QList>
#include <QStringDecoder>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace mWinhttp {

namespace {

using SteadyClock = std::chrono::steady_clock;

Timeouts& currentTimeouts() {
    static Timeouts t;
    return t;
}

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

bool hasWebScheme(const QString& url) {
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

TransportError failure(long number) {
    return TransportError(number, failureDescription(number));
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

} // namespace

Timeouts timeouts() {
    return currentTimeouts();
}
void setTimeouts(const Timeouts& t) {
    currentTimeouts() = t;
}

QString failureDescription(long number) {
    switch (number) {
    case Failure::OutOfHandles:
        return QStringLiteral("無法建立連線所需的資源");
    case Failure::Timeout:
        return QStringLiteral("作業逾時");
    case Failure::InvalidUrl:
        return QStringLiteral("URL 無效");
    case Failure::UnknownScheme:
        return QStringLiteral("URL 未使用可辨識的通訊協定");
    case Failure::NameNotResolved:
        return QStringLiteral("無法解析伺服器名稱或位址");
    case Failure::CannotConnect:
        return QStringLiteral("無法建立與伺服器的連線");
    case Failure::ConnectionBroken:
        return QStringLiteral("與伺服器的連線不正常終止");
    case Failure::CertDateInvalid:
        return QStringLiteral("憑證的日期無效或已過期");
    case Failure::CertNameInvalid:
        return QStringLiteral("憑證的名稱與伺服器名稱不符");
    case Failure::CertAuthorityInvalid:
        return QStringLiteral("憑證授權單位無效或不正確");
    case Failure::InvalidResponse:
        return QStringLiteral("伺服器傳回無效或無法辨識的回應");
    case Failure::RedirectFailed:
        return QStringLiteral("重新導向失敗");
    case Failure::SecureFailure:
        return QStringLiteral("發生安全性錯誤");
    default:
        return QStringLiteral("發生內部錯誤");
    }
}

long failureNumber(const TransferOutcome& o) {
    if (o.stalled)
        return Failure::Timeout;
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
    case CURLE_FAILED_INIT:
        return Failure::OutOfHandles;
    default:
        return Failure::Internal;
    }
}

QString decodeAnswer(const QByteArray& body, const QByteArray& contentType) {
    // The charset parameter of the Content-Type, if any: "text/html; charset=big5".
    for (const QByteArray& param : contentType.split(';')) {
        const QByteArray p = param.trimmed();
        if (!p.toLower().startsWith("charset="))
            continue;
        QByteArray name = p.mid(8).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        QStringDecoder declared(name.constData());
        if (declared.isValid())
            return declared.decode(body);
        break;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    QStringDecoder big5("windows-950");
    return big5.decode(body);
}

QString HttpGet(const QString& url) {
    if (!hasWebScheme(url))
        throw failure(Failure::UnknownScheme);
    initialiseOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle)
        throw failure(Failure::OutOfHandles);
    CURL* h = handle.get();

    const Timeouts limits = currentTimeouts();
    Transfer transfer;
    transfer.stallLimit = limits.stall;
    const QByteArray address = url.toUtf8();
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
    const bool secure = url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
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
        TransferOutcome outcome;
        outcome.curlCode = rc;
        outcome.stalled = transfer.stalled;
        long verify = 0;
        if (curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK)
            outcome.certVerifyResult = verify;
        long redirects = 0;
        if (curl_easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK)
            outcome.redirected = redirects > 0;
        throw failure(failureNumber(outcome));
    }
    const char* type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
    return decodeAnswer(transfer.body, type ? QByteArray(type) : QByteArray());
}

QString HttpGetSafe(const QString& url) {
    try {
        return HttpGet(url);
    } catch (const TransportError& e) {
        return QString::number(e.number());
    }
}

} // namespace mWinhttp
