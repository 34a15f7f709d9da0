#pragma once

#include "service/mWinhttp.h"

#include <QByteArray>

// The transfers on libcurl. They live in the HTTP module (libkestrova_http.so), which the client
// loads ahead of its first request, and are reached through the table of its entry point.
namespace HttpTransfer {

// What a GET brought back: the body and its Content-Type, or the number of its failure.
struct Answer {
    long failure = 0; // one of mWinhttp::Failure; 0 when the answer came
    QByteArray body;
    QByteArray contentType;
};

// What a transfer ended with, as libcurl reports it.
struct Outcome {
    int curlCode = 0;          // CURLcode
    long certVerifyResult = 0; // the certificate check's result code (0: none or passed)
    bool inAnswerHead = false; // it ended while the head of the answer was coming in
    bool redirected = false;   // it ended while following a redirect
    bool tooLarge = false;     // the answer passed kMaxAnswerBytes
};

struct Api {
    // The GET of mWinhttp::HttpGet, of an http or https address, following its redirects; an https
    // server's certificate must chain to those of the file authorities (empty: the system's).
    Answer (*get)(const QByteArray& url, const mWinhttp::Timeouts& limits, const QByteArray& authorities);
    // The error number of a failed transfer.
    long (*failureNumber)(const Outcome& outcome);
};

// The module's table, the module loaded and libcurl set up on first use; nullptr when the module is
// missing. Any thread may ask; a request made while the module loads waits for it.
const Api* api();

} // namespace HttpTransfer

// The entry point of the HTTP module.
extern "C" const HttpTransfer::Api* kestrova_http_api();
