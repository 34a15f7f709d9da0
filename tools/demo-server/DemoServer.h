#pragma once

#include "DemoData.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The demo school's server and the demo media host: two plain-HTTP servers on loopback that
// answer the client's pages from a DemoData, keep what changes (points, devices) in memory and
// write one line per request to a log. The media host also serves the sample video itself.
namespace demo {

struct Options {
    int schoolPort = 18080; // 0: any free port
    int mediaPort = 18081;  // 0: any free port
    std::string salt = "50417362";
    std::string tokenKey1 = "2718";
    std::string tokenKey2 = "3141";
    std::string videoFile;
    std::string logPath; // empty: no log
};

enum class Host { School, Media };

struct Reply {
    int status = 200;
    std::string body;
};

using Query = std::vector<std::pair<std::string, std::string>>;

// Splits a query ("a=1&b=%E7%8E%8B") into names and percent-decoded values, in order. A "+"
// stays a "+". Empty when an escape is not "%" and two hex digits.
std::optional<Query> parseQuery(const std::string& query);

// Lower-case hex MD5 of the bytes of a text.
std::string md5Hex(const std::string& bytes);

class DemoServer {
public:
    DemoServer(DemoData data, Options options);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Binds both ports on 127.0.0.1 and serves from background threads. Throws
    // std::runtime_error when the video cannot be read, a port cannot be bound or the log cannot
    // be opened.
    void start();
    void stop();
    int schoolPort() const;
    int mediaPort() const;

    // The answer to one page request: target is the path and query as received. Logs it.
    Reply answer(Host host, const std::string& target);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace demo
