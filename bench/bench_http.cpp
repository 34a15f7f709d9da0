// Requests to the demo school's server and media host on loopback through HttpGet against the same
// GETs made with bare libcurl calls: what our helper adds (time-outs, the stall watch, the header,
// the decoding) to one request, and to the requests of a whole road from the login to the logout.
#include "DemoServer.h"

#include "platform/BuildSettings.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <memory>
#include <string>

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
    curl_easy_perform(h);
    curl_easy_cleanup(h);
    return body;
}

void throughHttpGet(benchmark::State& state, QStringList (*urls)()) {
    const QStringList all = urls();
    for (auto _ : state)
        for (const QString& url : all)
            benchmark::DoNotOptimize(mWinhttp::HttpGet(url));
    state.SetItemsProcessed(state.iterations() * all.size());
}

void throughBareCurl(benchmark::State& state, QStringList (*urls)()) {
    QList<QByteArray> all;
    for (const QString& url : urls())
        all.append(url.toUtf8());
    for (auto _ : state)
        for (const QByteArray& url : all)
            benchmark::DoNotOptimize(bareGet(url));
    state.SetItemsProcessed(state.iterations() * all.size());
}

void HttpGet(benchmark::State& state) {
    throughHttpGet(state, loginUrl);
}
void BareCurl(benchmark::State& state) {
    throughBareCurl(state, loginUrl);
}
void RoadHttpGet(benchmark::State& state) {
    throughHttpGet(state, roadUrls);
}
void RoadBareCurl(benchmark::State& state) {
    throughBareCurl(state, roadUrls);
}

} // namespace

BENCHMARK(HttpGet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BareCurl)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RoadHttpGet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RoadBareCurl)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
