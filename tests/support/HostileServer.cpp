/*
 * Implements a misbehaving HTTP server over raw POSIX sockets, plus readers of this process's
 * memory figures. One thread accepts a connection, reads the request head, answers in the chosen
 * way and closes it before taking the next. Every wait polls the socket together with the read end
 * of a wake pipe, so the single byte the destructor writes stops any wait at once. The counters
 * are atomics because the test thread reads them while the server thread updates them.
 */
#include "HostileServer.h"

#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
enum class Wait { Ready, TimedOut, Stop };

// A line such as "VmRSS:\t 2048 kB" yields 2048 × 1024 = 2097152; an unreadable file, a missing
// field or a number that does not parse yields 0.
qint64 statusField(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(static_cast<qsizetype>(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}
} // namespace

struct HostileServer::Impl {
    Way way;
    int dripIntervalMs;
    int listenFd = -1;
    int wake[2] = {-1, -1}; // written once to stop the server
    int port = 0;
    std::atomic<int> requests{0};
    std::atomic<qint64> sent{0};
    std::thread thread;

    // Waits until the socket is ready for the events, the time runs out (-1: never) or the server stops.
    Wait waitFor(int fd, short events, int timeoutMs) const {
        pollfd p[2] = {{fd, events, 0}, {wake[0], POLLIN, 0}};
        for (;;) {
            const int r = ::poll(p, 2, timeoutMs);
            if (r < 0 && errno == EINTR)
                continue;
            // A readable wake pipe or a poll error counts as Stop even when the socket is ready
            // too.
            if (r < 0 || (p[1].revents & POLLIN))
                return Wait::Stop;
            return r == 0 ? Wait::TimedOut : Wait::Ready;
        }
    }

    // Waits for the time; false when the server stops first.
    bool pause(int ms) const {
        pollfd p{wake[0], POLLIN, 0};
        // True only when poll times out; a wake byte or an error gives false.
        return ::poll(&p, 1, ms) == 0;
    }

    // Sends all of the bytes unless the client goes or the server stops.
    bool sendAll(int fd, const char* data, size_t size, bool body) {
        while (size > 0) {
            if (waitFor(fd, POLLOUT, -1) != Wait::Ready)
                return false;
            // MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE; only the bytes flagged as
            // body count towards sent.
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<size_t>(n);
            if (body)
                sent += n;
        }
        return true;
    }

    // Reads up to the blank line that ends the request's head.
    bool readRequest(int fd) const {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            // A head growing past 64 KiB or ten quiet seconds ends the read, and the request is
            // then neither counted nor answered.
            if (head.size() > 64 * 1024 || waitFor(fd, POLLIN, 10000) != Wait::Ready)
                return false;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            head.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    void answer(int fd) {
        if (!readRequest(fd))
            return;
        ++requests;
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n";
        switch (way) {
        case Way::Reset: {
            // Zero linger makes the close in serve reset the connection instead of ending it in
            // order.
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return;
        }
        case Way::Endless:
        case Way::Huge: {
            const std::string head = ok + (way == Way::Huge ? "Content-Length: 1099511627776\r\n\r\n" : "\r\n");
            if (!sendAll(fd, head.data(), head.size(), false))
                return;
            const std::string chunk(64 * 1024, 'x');
            // With sent counted across all requests, 192 MiB is exactly 3072 chunks of 64 KiB;
            // once it is reached, a later connection gets only the head.
            while (sent < kGiveUpBytes && sendAll(fd, chunk.data(), chunk.size(), true)) {
            }
            return;
        }
        case Way::HugeHeader: {
            const std::string head = ok + "X-Filler: ";
            if (!sendAll(fd, head.data(), head.size(), false))
                return;
            const std::string chunk(64 * 1024, 'x');
            for (int i = 0; i < 160; ++i) {
                if (!sendAll(fd, chunk.data(), chunk.size(), false))
                    return;
            }
            sendAll(fd, "\r\n\r\n1", 5, true);
            return;
        }
        case Way::Dripping: {
            const std::string head = ok + "Content-Length: 1048576\r\n\r\n";
            if (!sendAll(fd, head.data(), head.size(), false))
                return;
            // At the default interval the whole megabyte would take about 29 hours, so in practice
            // the transfer ends when the client goes or the server stops.
            for (int i = 0; i < 1048576; ++i) {
                if (!sendAll(fd, "x", 1, true) || !pause(dripIntervalMs))
                    return;
            }
            return;
        }
        }
    }

    void serve() {
        for (;;) {
            if (waitFor(listenFd, POLLIN, -1) != Wait::Ready)
                return;
            // The listening socket is non-blocking, so an accept that fails after a ready poll is
            // just retried.
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            answer(fd);
            ::close(fd);
        }
    }
};

HostileServer::HostileServer(Way way, int dripIntervalMs) : d(std::make_unique<Impl>()) {
    d->way = way;
    d->dripIntervalMs = dripIntervalMs;
    if (::pipe2(d->wake, O_CLOEXEC) != 0)
        throw std::runtime_error("the hostile server could not make its pipe");
    d->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (d->listenFd < 0 || ::bind(d->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(d->listenFd, 8) != 0 ||
        ::getsockname(d->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the hostile server found no free loopback port");
    d->port = ntohs(address.sin_port);
    d->thread = std::thread([this] { d->serve(); });
}

HostileServer::~HostileServer() {
    const char stop = 1;
    // The pipe is never read, so the byte keeps it readable and every later wait in the thread
    // sees Stop.
    [[maybe_unused]] const ssize_t n = ::write(d->wake[1], &stop, 1);
    d->thread.join();
    ::close(d->listenFd);
    ::close(d->wake[0]);
    ::close(d->wake[1]);
}

QString HostileServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(d->port);
}

QString HostileServer::url(const QString& target) const {
    return QStringLiteral("http://") + hostPort() + target;
}

int HostileServer::requests() const {
    return d->requests;
}

qint64 HostileServer::bytesSent() const {
    return d->sent;
}

qint64 peakResidentBytes() {
    return statusField("VmHWM:");
}

qint64 residentBytes() {
    return statusField("VmRSS:");
}

qint64 heldHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in use in the arena and hblkhd those in mmapped blocks, so memory that
    // malloc keeps free is left out.
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
}

bool residentFollowsHeldMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void resetPeakResident() {
    // If the file cannot be opened, the peak is left as it was.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
