// One request to a loopback server through HttpGet against the same GET made with bare libcurl
// calls: what our helper adds (time-outs, the stall watch, the header, the decoding) per request.
#include "FakeServer.h"

#include "service/mWinhttp.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <string>

namespace {
FakeServer& server() {
    static FakeServer s;
    static const bool scripted = [] {
        s.answer("/StuLogin.aspx", QString::fromUtf8("1,王小明"));
        return true;
    }();
    (void)scripted;
    return s;
}

void HttpGet(benchmark::State& state) {
    const QString url = server().url("/StuLogin.aspx?Code=&StuSN=123456&StuPass=x&Version=135&key=1");
    for (auto _ : state)
        benchmark::DoNotOptimize(mWinhttp::HttpGet(url));
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void BareCurl(benchmark::State& state) {
    const QByteArray url = server().url("/StuLogin.aspx?Code=&StuSN=123456&StuPass=x&Version=135&key=1").toUtf8();
    for (auto _ : state) {
        std::string body;
        CURL* h = curl_easy_init();
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(h);
        curl_easy_cleanup(h);
        benchmark::DoNotOptimize(body);
    }
}
} // namespace

BENCHMARK(HttpGet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BareCurl)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK_MAIN();
