// Requests to loopback servers through HttpGet against the same GETs made with bare libcurl calls:
// what our helper adds (time-outs, the stall watch, the header, the decoding) to one request of
// the demo school's server, to the requests of a whole road from the login to the logout, and to
// one answer of 5 MiB. The two take turns in pairs of batches; the table gives the medians of the
// time per request of each, and min / median / max of the pairs' ratios, for the wall time and the
// processor time of the requesting thread (the servers run on threads of their own).
//   bench_http [--pairs N]
#include "DemoServer.h"

#include "platform/BuildSettings.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"

#include "Spread.h"

#include <QCoreApplication>
#include <curl/curl.h>
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>
#include <time.h>

namespace {

// The demo's students and classes; the road takes the free fourth week of 國二數學, so that every
// record is taken whatever the balance.
struct Demo {
    std::unique_ptr<demo::DemoServer> server;
    QString school, media;
    Demo() {
        demo::Options o;
        o.schoolPort = 0;
        o.mediaPort = 0;
        o.videoFile = KESTROVA_SAMPLE_VIDEO;
        server = std::make_unique<demo::DemoServer>(demo::loadDemoData(KESTROVA_DEMO_DATA), o);
        server->start();
        school = QStringLiteral("127.0.0.1:%1").arg(server->schoolPort());
        media = QStringLiteral("127.0.0.1:%1").arg(server->mediaPort());
        buildSettings().passwordSalt = QString::fromStdString(o.salt);
        buildSettings().movieTokenKey1 = QString::fromStdString(o.tokenKey1);
        buildSettings().movieTokenKey2 = QString::fromStdString(o.tokenKey2);
    }
};

Demo& demoServers() {
    static Demo d;
    return d;
}

const Protocol::Student student{QString(), QStringLiteral("100001"), QStringLiteral("1234")};

QStringList loginUrl() {
    return {Protocol::StuLoginUrl(demoServers().school, student, QStringLiteral("135"), QStringLiteral("1"))};
}

// Every request of one road: the login with the device check and the class list, the first class,
// the second class, the first again, a week's notes, the watch button, the confirmation, a part,
// and the back road with its copy to the media host.
QStringList roadUrls() {
    using namespace Protocol;
    const QString s = demoServers().school, m = demoServers().media, k = QStringLiteral("4711");
    const QString week = QStringLiteral("4"), math = QStringLiteral("M201"), flag = QStringLiteral("1");
    const QString logout = SaveStuLogoutUrl(s, student, week, math, flag, k);
    return {StuLoginUrl(s, student, QStringLiteral("135"), k),
            CheckMacUrl(s, student, QStringLiteral("00-1A-2B-3C-4D-60"), QStringLiteral("bench"), k),
            ClassList1Url(s, student, k),
            GetClassPointUrl(s, student, math, k),
            ClassList2Url(s, student, QStringLiteral("G11"), math, k),
            GetClassPointUrl(s, student, QStringLiteral("E201"), k),
            ClassList2Url(s, student, QStringLiteral("G12"), QStringLiteral("E201"), k),
            GetClassPointUrl(s, student, math, k),
            ClassList2Url(s, student, QStringLiteral("G11"), math, k),
            GetClassWeekNoteUrl(s, math, week, k),
            ClassList2Url(s, student, QStringLiteral("G11"), math, k),
            GetClassPointUrl(s, student, math, k),
            MovieListUrl(s, student, week, math, k),
            KeepSessionUrl(m, k),
            CheckPointUrl(s, student, week, math, k),
            SaveStuLoginUrl(s, student, week, math, flag, k),
            MediaSaveStuLoginUrl(m, student.studentNo, week, math, flag, QStringLiteral("1.3.5"),
                                 QStringLiteral("L392"), k),
            GetClassPointUrl(s, student, math, k),
            ClassList2Url(s, student, QStringLiteral("G11"), math, k),
            GetMovieUrlS3Url(m, k, student.studentNo, QStringLiteral("20401.mp4"), QStringLiteral("L392")),
            logout,
            MediaLogoutCopy(logout, s, m)};
}

// One answer of 5 MiB of plain text, from a server of its own on loopback.
class LargeAnswer {
public:
    static constexpr size_t bytes = 5 * 1024 * 1024;
    LargeAnswer() : body_(bytes, 'x') {
        server_.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body_, "text/plain; charset=utf-8");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("cannot bind the large answer's server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~LargeAnswer() {
        server_.stop();
        thread_.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/large").arg(port_); }

private:
    std::string body_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

QStringList largeUrl() {
    static LargeAnswer server;
    return {server.url()};
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::string bareGet(const QByteArray& url) {
    std::string body;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(h) != CURLE_OK)
        throw std::runtime_error("bare libcurl failed on " + url.toStdString());
    curl_easy_cleanup(h);
    return body;
}

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double wallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Batch {
    double wallMs = 0, cpuMs = 0; // per request
};

template <class Get> Batch timed(const QStringList& urls, int rounds, Get get) {
    const double wall = wallMs(), cpu = threadMs();
    for (int i = 0; i < rounds; ++i)
        for (const QString& url : urls)
            get(url);
    const double n = double(rounds) * double(urls.size());
    return {(wallMs() - wall) / n, (threadMs() - cpu) / n};
}

struct Case {
    const char* name;
    QStringList (*urls)();
    int rounds; // a batch: about 50 ms of requests
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int pairs = 15;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--pairs"))
        pairs = args[2].toInt();
    else if (args.size() != 1 || pairs < 1) {
        std::fprintf(stderr, "usage: bench_http [--pairs N]\n");
        return 2;
    }
    const Case cases[] = {{"one request", loginUrl, 200},
                          {"the requests of a whole road", roadUrls, 8},
                          {"one answer of 5 MiB", largeUrl, 8}};
    try {
        std::printf("bench_http: %d interleaved pairs of batches, ratio = HttpGet / bare libcurl of each pair; time "
                    "per request\n\n",
                    pairs);
        printRatioHeader("HttpGet", "bare libcurl");
        for (const Case& c : cases) {
            const QStringList urls = c.urls();
            QList<QByteArray> bytes;
            for (const QString& url : urls)
                bytes.append(url.toUtf8());
            const auto ours = [](const QString& url) { return mWinhttp::HttpGet(url).size(); };
            qsizetype at = 0;
            const auto bare = [&](const QString&) { return bareGet(bytes[at++ % bytes.size()]).size(); };
            timed(urls, 1, ours); // the first request loads the HTTP module and warms libcurl
            timed(urls, 1, bare);
            QList<double> oursWall, oursCpu, bareWall, bareCpu;
            for (int i = 0; i < pairs; ++i) {
                Batch a, b;
                if (i % 2 == 0) {
                    a = timed(urls, c.rounds, ours);
                    b = timed(urls, c.rounds, bare);
                } else {
                    b = timed(urls, c.rounds, bare);
                    a = timed(urls, c.rounds, ours);
                }
                oursWall.append(a.wallMs * 1000);
                oursCpu.append(a.cpuMs * 1000);
                bareWall.append(b.wallMs * 1000);
                bareCpu.append(b.cpuMs * 1000);
            }
            const QByteArray wall = QByteArray(c.name) + ", wall", cpu = QByteArray(c.name) + ", processor";
            printRatioRow(wall.constData(), "µs", oursWall, bareWall);
            printRatioRow(cpu.constData(), "µs", oursCpu, bareCpu);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_http: %s\n", e.what());
        return 1;
    }
    return 0;
}
