#include "service/mWinhttp.h"

#include "platform/Modules.h"
#include "service/HttpTransfer.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <curl/curl.h>

namespace mWinhttp {

namespace {

Timeouts& currentTimeouts() {
    static Timeouts t;
    return t;
}

QString& authorities() {
    static QString file;
    return file;
}

bool hasWebScheme(const QString& url) {
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

TransportError failure(long number) {
    return TransportError(number, failureDescription(number));
}

} // namespace

Timeouts timeouts() {
    return currentTimeouts();
}
void setTimeouts(const Timeouts& t) {
    currentTimeouts() = t;
}

void setCertificateAuthorities(const QString& pemFile) {
    authorities() = pemFile;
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
    case Failure::AnswerTooLarge:
        return QStringLiteral("伺服器傳回的資料過大");
    default:
        return QStringLiteral("發生內部錯誤");
    }
}

long failureNumber(const TransferOutcome& o) {
    if (o.tooLarge)
        return Failure::AnswerTooLarge;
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
    const HttpTransfer::Api* transfers = HttpTransfer::api();
    if (!transfers)
        throw TransportError(vbErrCannotCreate, QStringLiteral("無法建立 HTTP 連線元件"));
    const HttpTransfer::Answer answer =
        transfers->get(url.toUtf8(), currentTimeouts(), QFile::encodeName(authorities()));
    if (!answer.ok)
        throw failure(failureNumber(answer.outcome));
    return decodeAnswer(answer.body, answer.contentType);
}

QString HttpGetSafe(const QString& url) {
    try {
        return HttpGet(url);
    } catch (const TransportError& e) {
        return QString::number(e.number());
    }
}

} // namespace mWinhttp

const HttpTransfer::Api* HttpTransfer::api() {
    using Entry = const Api* (*)();
    const auto entry = reinterpret_cast<Entry>(Modules::entry(Modules::Http, "kestrova_http_api"));
    return entry ? entry() : nullptr;
}
