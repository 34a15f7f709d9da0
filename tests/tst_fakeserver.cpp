// The fake server that the tests of every road talk to: its scripts, its record and its file serving.
#include "FakeServer.h"
#include "PagePaths.h"

#include "service/mWinhttp.h"

#include <QTemporaryFile>
#include <QtTest>
#include <curl/curl.h>

namespace {
// A ranged GET made with the bare library, so the fixture is checked apart from the client's code.
QByteArray getRange(const QString& url, const char* range, long* status) {
    // Plain libcurl with no client code, so a fault in the fixture's serving can't hide behind the
    // client.
    CURL* h = curl_easy_init();
    QByteArray body;
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    // With a null range no Range header is sent, and the whole file comes back with status 200.
    curl_easy_setopt(h, CURLOPT_RANGE, range);
    curl_easy_setopt(
        h, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* b) {
            static_cast<QByteArray*>(b)->append(p, static_cast<qsizetype>(s * n));
            return s * n;
        });
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, status);
    curl_easy_cleanup(h);
    return body;
}
} // namespace

class TestFakeServer : public QObject {
    Q_OBJECT

private slots:
    void scriptsAndRecord() {
        FakeServer s;
        s.answer(Page::Record, "0");
        // Replies are used in order and the last one repeats: "0" for the first request, then "1"
        // from then on.
        s.queue(Page::Record, "1");
        QCOMPARE(mWinhttp::HttpGet(s.url(Page::Record + "?key=1")), QStringLiteral("0"));
        QCOMPARE(mWinhttp::HttpGet(s.url(Page::Record + "?key=2")), QStringLiteral("1"));
        QCOMPARE(mWinhttp::HttpGet(s.url(Page::Record + "?key=3")), QStringLiteral("1"));
        // A path with no script gets "not scripted", and it is still recorded.
        QCOMPARE(mWinhttp::HttpGet(s.url("/Other.aspx")), QStringLiteral("not scripted"));
        QCOMPARE(s.targets(), (QStringList{Page::Record + "?key=1", Page::Record + "?key=2", Page::Record + "?key=3",
                                           "/Other.aspx"}));
        // Counted by path alone, whatever the query: three Record requests.
        QCOMPARE(s.count(Page::Record), 3);
        QCOMPARE(s.requests().at(0).query, QStringLiteral("key=1"));
        // True once at least that many requests are recorded; with four already in, a wait of 0 ms
        // is enough.
        QVERIFY(s.waitForRequests(4, 0));
        s.clearRequests();
        // The record is empty after clearing, so waiting 10 ms for one request fails.
        QVERIFY(!s.waitForRequests(1, 10));
        s.answer(Page::Record, "9");
        QCOMPARE(mWinhttp::HttpGet(s.url(Page::Record)), QStringLiteral("9"));
    }

    void servesFilesWithRanges() {
        QTemporaryFile file;
        QVERIFY(file.open());
        QByteArray content;
        // 200,000 bytes of repeating a–z: the range 100000-100009 is inclusive, 10 bytes starting
        // at 'e' (100000 % 26 = 4).
        for (int i = 0; i < 200000; ++i)
            content += char('a' + i % 26);
        file.write(content);
        // Flushed so the server, which opens the file by name, sees every byte.
        file.flush();
        FakeServer s;
        s.serveFile("/movie/5.mp4", file.fileName());
        long status = 0;
        QCOMPARE(getRange(s.url("/movie/5.mp4"), "100000-100009", &status), content.mid(100000, 10));
        // A ranged answer must be 206 Partial Content and a whole one 200.
        QCOMPARE(status, 206L);
        QCOMPARE(getRange(s.url("/movie/5.mp4"), nullptr, &status), content);
        QCOMPARE(status, 200L);
    }

    void stopsWhileAnAnswerIsDelayed() {
        QElapsedTimer clock;
        clock.start();
        {
            FakeServer s;
            FakeServer::Reply slow("late");
            slow.delayMs = 30000;
            s.answer("/slow", slow);
            // The 60 s value is longer than the 30 s delay, so only the 200 ms one can end the
            // wait in time.
            mWinhttp::setTimeouts({std::chrono::milliseconds(60000), std::chrono::milliseconds(200)});
            QCOMPARE(mWinhttp::HttpGetSafe(s.url("/slow")), QString::number(mWinhttp::Failure::Timeout));
            // Brings the default timeouts back for the tests that follow.
            mWinhttp::setTimeouts({});
        }
        // The server is destroyed at the closing brace with its delayed reply still pending; its
        // stop must not wait out the 30 s.
        QVERIFY(clock.elapsed() < 10000);
    }
};

QTEST_GUILESS_MAIN(TestFakeServer)
#include "tst_fakeserver.moc"
