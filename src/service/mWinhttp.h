#pragma once

#include "platform/VbError.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// A request that did not bring back an answer: the name did not resolve, the server could not be
// reached, the connection broke, it timed out, the certificate did not verify, the address was bad.
// number() is the failure's error number (never 1 or -1), description() tells the student what happened.
class TransportError : public VbError {
public:
    using VbError::VbError;
};

// The blocking HTTP GET that every server request goes through.
namespace mWinhttp {

// Sends a GET of the URL exactly as given (nothing added, nothing encoded), with the header
// "Content-Type: application/x-www-form-urlencoded" and an empty body, and returns the body of the
// response as text whatever the HTTP status: not trimmed, an empty body giving an empty text. Blocks
// the calling thread and dispatches no window messages. Each request has a handle of its own, so
// nothing of one answer (a cookie) goes with the next. Raises TransportError on any failure.
QString HttpGet(const QString& url);

// The same request; on a failure it answers the error number as signed decimal text.
QString HttpGetSafe(const QString& url);

// Loads the transport (the HTTP module with libcurl) on a worker thread and returns at once, so
// that the first request need not wait for it. A request made while the load runs waits for it.
void PrepareTransport();

// How long a request may take: connecting (the name look-up and a secure handshake included),
// a stall once the request is sent (the answer coming in at less than a byte a second for this long,
// counted in whole seconds, rounded up: so no byte at all for this long), and the whole request from
// its start to the last byte of the answer, redirects included (so that an answer that drips in byte
// by byte cannot hold the window for ever). Tests shorten them.
struct Timeouts {
    std::chrono::milliseconds connect{60000};
    std::chrono::milliseconds stall{30000};
    std::chrono::milliseconds overall{120000};
};
Timeouts timeouts();
void setTimeouts(const Timeouts& t); // Timeouts{} restores the defaults

// The largest answer body that a request takes: the answers of the school's server and the media host
// are short texts. A larger one ends the request, as soon as it passes this size, with AnswerTooLarge.
inline constexpr qsizetype kMaxAnswerBytes = 8 * 1024 * 1024;

// Redirects are followed up to this many hops, to http or https addresses only, and once a hop has
// gone over https never back to plain http.
inline constexpr int kMaxRedirects = 10;

// The certificates that an https server's must chain to: empty for the system's. Tests trust their own.
void setCertificateAuthorities(const QString& pemFile);

// Error numbers of the failures, in the form the handlers see them (HRESULTs of the Windows HTTP
// error codes, so negative) and the descriptions shown to the student.
namespace Failure {
inline constexpr long OutOfHandles = -2147012895;         // 12001
inline constexpr long Timeout = -2147012894;              // 12002
inline constexpr long Internal = -2147012892;             // 12004
inline constexpr long InvalidUrl = -2147012891;           // 12005
inline constexpr long UnknownScheme = -2147012890;        // 12006
inline constexpr long NameNotResolved = -2147012889;      // 12007
inline constexpr long CannotConnect = -2147012867;        // 12029
inline constexpr long ConnectionBroken = -2147012866;     // 12030
inline constexpr long CertDateInvalid = -2147012859;      // 12037
inline constexpr long CertNameInvalid = -2147012858;      // 12038
inline constexpr long CertAuthorityInvalid = -2147012851; // 12045
inline constexpr long InvalidResponse = -2147012744;      // 12152
inline constexpr long RedirectFailed = -2147012740;       // 12156
inline constexpr long SecureFailure = -2147012721;        // 12175
inline constexpr long AnswerTooLarge = -2147012712;       // 12184
} // namespace Failure

// The description shown for one of the numbers above.
QString failureDescription(long number);

// Decodes an answer body: by the charset that the Content-Type declares, else as UTF-8 when the
// bytes are valid UTF-8, else in the Traditional Chinese code page (Big5).
QString decodeAnswer(const QByteArray& body, const QByteArray& contentType);

} // namespace mWinhttp
