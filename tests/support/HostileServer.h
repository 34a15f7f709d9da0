#pragma once

#include <QString>
#include <memory>

// A server on 127.0.0.1 that reads each request and then answers it in one hostile way, for the
// tests of what the client bounds: it listens on a free port of its own, serves one connection at a
// time on a thread of its own and stops when destroyed (a transfer under way ends then too).
//
//     HostileServer s(HostileServer::Way::Endless);
//     Module1::ServerHost = s.hostPort();
//     ... the client's request never comes to an end of its own ...
class HostileServer {
public:
    enum class Way {
        Endless,    // 200 without a length, then body bytes for as long as the client reads them
        Huge,       // 200 announcing a body of a terabyte, then body bytes for as long as the client reads them
        Dripping,   // 200 announcing a body of a megabyte, then one byte of it every dripInterval
        Reset,      // no answer: the connection is reset as soon as the request is read
        HugeHeader, // 200 with a header line of 10 MiB
    };

    // The most that an endless or huge answer sends before the server gives up: a client that
    // keeps the whole of it has far passed any sane bound, and the test machine keeps its memory.
    static constexpr qint64 kGiveUpBytes = 192LL * 1024 * 1024;

    explicit HostileServer(Way way, int dripIntervalMs = 100);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    QString hostPort() const; // "127.0.0.1:<port>"
    QString url(const QString& target) const;

    int requests() const;     // requests read so far
    qint64 bytesSent() const; // body bytes sent so far, over all requests

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The peak of this process's resident memory since the last resetPeakResident() (VmHWM), in bytes;
// 0 when unknown.
qint64 peakResidentBytes();
// Starts the peak afresh from the memory resident now.
void resetPeakResident();
// This process's resident memory now (VmRSS), in bytes; 0 when unknown.
qint64 residentBytes();
// The bytes that this process's allocations hold now, whatever the allocator keeps besides.
qint64 heldHeapBytes();
// Whether resident memory follows what the process holds: the address sanitizer keeps freed
// memory in quarantine.
bool residentFollowsHeldMemory();
