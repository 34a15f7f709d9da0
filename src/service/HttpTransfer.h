#pragma once

#include "service/mWinhttp.h"

#include <QByteArray>

// The transfers on libcurl. They live in the HTTP module (libkestrova_http.so), which the client
// loads when it first sends a request, and are reached through the table of its entry point.
namespace HttpTransfer {

// What a GET brought back: the body and its Content-Type, or how it failed.
struct Answer {
    bool ok = false;
    mWinhttp::TransferOutcome outcome; // how it failed, when not ok
    QByteArray body;
    QByteArray contentType;
};

struct Api {
    // The GET of mWinhttp::HttpGet, of an http or https address, following its redirects; an https
    // server's certificate must chain to those of the file authorities (empty: the system's).
    Answer (*get)(const QByteArray& url, const mWinhttp::Timeouts& limits, const QByteArray& authorities);
};

// The module's table; nullptr when the module is missing.
const Api* api();

} // namespace HttpTransfer

// The entry point of the HTTP module.
extern "C" const HttpTransfer::Api* kestrova_http_api();
