/*
 * Sends blocking HTTP GETs through an HTTP module found at run time and turns its answers into
 * text or errors. The timeouts and the certificate file live in function-local statics, so a
 * change made through the setters applies to every later request. HttpGet resolves the module's
 * entry point, passes the URL, timeouts and certificate file, turns a non-zero failure into a
 * TransportError carrying failureDescription's text, and otherwise decodes the body by its
 * charset. PrepareTransport only resolves the module early, on a pool thread.
 */
#include "service/mWinhttp.h"

#include "platform/Modules.h"
#include "service/HttpTransfer.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <QThreadPool>
#include <atomic>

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

// Pairs the number with its fixed description, so every raised TransportError carries the text
// shown to the student.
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

// Failure::Internal and any unlisted number fall to the default text.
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

QString decodeAnswer(const QByteArray& body, const QByteArray& contentType) {
    // The charset parameter of the Content-Type, if any: "text/html; charset=big5".
    for (const QByteArray& param : contentType.split(';')) {
        const QByteArray p = param.trimmed();
        // Only the first parameter named charset is used; the break below stops the search even
        // when its name is unknown.
        if (!p.toLower().startsWith("charset="))
            continue;
        // Skips the eight characters of "charset=", so "charset=\"big5\"" gives "\"big5\"", and
        // the quotes are stripped next, leaving big5.
        QByteArray name = p.mid(8).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        QStringDecoder declared(name.constData());
        if (declared.isValid())
            return declared.decode(body);
        // An unknown charset falls through to the UTF-8 or windows-950 choice below.
        break;
    }
    // Told apart before decoding, so that a large answer is converted once, by the right decoder.
    QStringDecoder decoder(QByteArrayView(body).isValidUtf8() ? QStringDecoder(QStringDecoder::Utf8)
                                                              : QStringDecoder("windows-950"));
    return decoder.decode(body);
}

QString HttpGet(const QString& url) {
    const HttpTransfer::Api* transfers = HttpTransfer::api();
    if (!transfers)
        throw TransportError(vbErrCannotCreate, QStringLiteral("無法建立 HTTP 連線元件"));
    const HttpTransfer::Answer answer =
        transfers->get(url.toUtf8(), currentTimeouts(), QFile::encodeName(authorities()));
    // The HTTP status is not checked: any answer the module returns without a failure number is
    // decoded.
    if (answer.failure != 0)
        throw failure(answer.failure);
    return decodeAnswer(answer.body, answer.contentType);
}

void PrepareTransport() {
    // test_and_set answers false only for its first call, so only one load is ever queued.
    static std::atomic_flag started;
    if (!started.test_and_set())
        QThreadPool::globalInstance()->start([] { HttpTransfer::api(); });
}

QString HttpGetSafe(const QString& url) {
    try {
        return HttpGet(url);
    } catch (const TransportError& e) {
        // A timeout, for instance, gives "-2147012894".
        return QString::number(e.number());
    }
}

} // namespace mWinhttp

const HttpTransfer::Api* HttpTransfer::api() {
    using Entry = const Api* (*)();
    // Looked up on every call; null when the module or its symbol cannot be found, which HttpGet
    // reports as vbErrCannotCreate.
    const auto entry = reinterpret_cast<Entry>(Modules::entry(Modules::Http, "kestrova_http_api"));
    return entry ? entry() : nullptr;
}
