// The blocking HTTP GET: answers whatever the status, the request's form, the decoding of answers,
// and the failures with their numbers and descriptions.
#include "FakeServer.h"
#include "HostileServer.h"

#include "platform/CodePage.h"
#include "service/HttpTransfer.h"
#include "service/mWinhttp.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <curl/curl.h>

// Registers HostileServer::Way as a metatype, which QTest needs to carry it in the data column of
// hostileAnswers_data.
Q_DECLARE_METATYPE(HostileServer::Way)

using namespace mWinhttp;

namespace {
// A loopback port that nobody listens on any more.
quint16 closedPort() {
    // The port is read while the server is alive and returned after its destructor has run, so the
    // refused row of failures_data aims at a port that was bound a moment ago.
    FakeServer gone;
    return gone.port();
}

// Returns the number of the TransportError that HttpGet throws, or 0 when HttpGet returns an
// answer, which is why data rows use 0L for a success; an exception of any other type propagates
// and fails the test.
long failureOf(const QString& url) {
    try {
        HttpGet(url);
    } catch (const TransportError& e) {
        return e.number();
    }
    return 0;
}
} // namespace

class TestHttp : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function. setTimeouts and setCertificateAuthorities change settings
    // that later tests would otherwise see; for example, the trusted PEM from redirectChains must
    // not stay in force for selfSignedCertificateFails.
    void cleanup() {
        setTimeouts(Timeouts{});
        setCertificateAuthorities(QString());
    }

    // Each row is served with its status and Content-Type, and both getters must return the
    // expected text. A 404 or 500 page comes back as its body, nothing is trimmed, and the body is
    // decoded by the declared charset. With no charset or an unknown one, the same text must come
    // back whether its bytes are UTF-8 or the bytes CodePage::toAnsi gives.
    void answerWhateverTheStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");
        const QByteArray html = "text/html; charset=utf-8";
        QTest::newRow("200") << 200 << QByteArray("1,abc") << html << "1,abc";
        QTest::newRow("404 page") << 404 << QByteArray("<html>Not Found</html>") << html << "<html>Not Found</html>";
        QTest::newRow("500 page") << 500 << QByteArray("Server Error") << html << "Server Error";
        QTest::newRow("empty body") << 200 << QByteArray() << html << "";
        QTest::newRow("untrimmed") << 200 << QByteArray(" 1\r\n") << html << " 1\r\n";
        QTest::newRow("declared Big5") << 200 << CodePage::toAnsi(QString::fromUtf8("1,王小明"))
                                       << QByteArray("text/html; charset=big5") << QString::fromUtf8("1,王小明");
        // Here the charset parameter has no blank after the semicolon, is in quotes and uses other
        // letter case, and must still be recognised.
        QTest::newRow("declared, quoted") << 200 << CodePage::toAnsi(QString::fromUtf8("數學"))
                                          << QByteArray("text/plain;charset=\"Big5\"") << QString::fromUtf8("數學");
        // With no charset declared, this row and the next send the same text as UTF-8 bytes and as
        // ANSI bytes, so the decoding must follow the bytes themselves.
        QTest::newRow("undeclared UTF-8") << 200 << QString::fromUtf8("1,王小明").toUtf8() << QByteArray("text/html")
                                          << QString::fromUtf8("1,王小明");
        QTest::newRow("undeclared Big5") << 200 << CodePage::toAnsi(QString::fromUtf8("1,王小明"))
                                         << QByteArray("text/html") << QString::fromUtf8("1,王小明");
        // An unrecognised charset name does not fail the request: the expected text is the same as
        // for an undeclared charset.
        QTest::newRow("unknown charset") << 200 << CodePage::toAnsi(QString::fromUtf8("第一片"))
                                         << QByteArray("text/html; charset=x-nonesuch") << QString::fromUtf8("第一片");
    }

    // For an answer, HttpGet and HttpGetSafe must agree on the text for every status and encoding
    // in the table.
    void answerWhateverTheStatus() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        FakeServer server;
        FakeServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = contentType;
        server.answer("/page.aspx", reply);
        QCOMPARE(HttpGet(server.url("/page.aspx")), expected);
        QCOMPARE(HttpGetSafe(server.url("/page.aspx")), expected);
    }

    // The target has an empty value, a value with leading zeros and the escapes %41 and %2f in two
    // letter cases. Comparing r.target() with it shows the query goes out byte for byte, neither
    // decoded nor re-encoded.
    void requestGoesAsBuilt() {
        FakeServer server;
        server.answer("/StuLogin.aspx", "1");
        const QString target = QStringLiteral("/StuLogin.aspx?Code=&StuSN=0012&x=%41%2f&key=7");
        QCOMPARE(HttpGet(server.url(target)), QStringLiteral("1"));
        const FakeServer::Request r = server.requests().value(0);
        QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(r.target(), target);
        // The GET carries the form content type but no body, so Content-Length is either absent or
        // zero.
        QCOMPARE(r.header("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
        QVERIFY(r.header("Content-Length").isEmpty() || r.header("Content-Length") == QLatin1String("0"));
    }

    // The first answer sets a cookie. The second request must have no Cookie header, so nothing
    // kept by one HttpGet reaches the next.
    void eachRequestStartsAfresh() {
        FakeServer server;
        FakeServer::Reply withCookie("1");
        withCookie.headers = {{"Set-Cookie", "session=abc; Path=/"}};
        server.answer("/a.aspx", withCookie);
        server.answer("/b.aspx", "2");
        QCOMPARE(HttpGet(server.url("/a.aspx")), QStringLiteral("1"));
        QCOMPARE(HttpGet(server.url("/b.aspx")), QStringLiteral("2"));
        QCOMPARE(server.targets(), (QStringList{"/a.aspx", "/b.aspx"}));
        QVERIFY(server.requests().at(1).header("Cookie").isEmpty());
    }

    void redirectsAreFollowed() {
        FakeServer server;
        // The 302 carries an empty body and an absolute Location on the same server; the second
        // target shows that its query was kept.
        FakeServer::Reply moved("", 302);
        moved.headers = {{"Location", server.url("/new.aspx?key=1").toUtf8()}};
        server.answer("/old.aspx", moved);
        server.answer("/new.aspx", "1");
        QCOMPARE(HttpGet(server.url("/old.aspx")), QStringLiteral("1"));
        QCOMPARE(server.targets(), (QStringList{"/old.aspx", "/new.aspx?key=1"}));
    }

    // Rows are appended until the body reaches 6 MiB. Every row differs, so a chunk that is lost,
    // doubled or reordered changes the text. The body is pure ASCII, so fromLatin1 gives the exact
    // expected text.
    void largeAnswerArrivesWhole() {
        FakeServer server;
        QByteArray big;
        for (int i = 0; big.size() < 6 * 1024 * 1024; ++i)
            big += "row" + QByteArray::number(i) + ",C1," + QByteArray::number(i) + ",2<br/>";
        FakeServer::Reply reply;
        reply.body = big;
        server.answer("/ClassList2.aspx", reply);
        QCOMPARE(HttpGet(server.url("/ClassList2.aspx")), QString::fromLatin1(big));
    }

    // Each hop is a page of a plain or a secure server (which the client is told to trust) that
    // sends the client on to the next; the last page answers.
    void redirectChains_data() {
        QTest::addColumn<QString>("hops"); // the scheme of each address asked, the first one included
        QTest::addColumn<long>("number");  // 0: the last page answers
        // https may follow http, but a hop from https down to http is refused wherever it falls in
        // the chain, and so is a hop to ftp.
        QTest::newRow("http to https") << "http https" << 0L;
        QTest::newRow("https to https") << "https https" << 0L;
        QTest::newRow("https to http") << "https http" << Failure::RedirectFailed;
        QTest::newRow("http to https to http") << "http https http" << Failure::RedirectFailed;
        QTest::newRow("http to http to https to https to http")
            << "http http https https http" << Failure::RedirectFailed;
        QTest::newRow("to ftp") << "http ftp" << Failure::RedirectFailed;
        // Eleven addresses make ten redirects, which are followed; twelve addresses make eleven
        // redirects, which are refused.
        QTest::newRow("ten redirects") << QStringList(11, QStringLiteral("http")).join(QLatin1Char(' ')) << 0L;
        QTest::newRow("eleven redirects")
            << QStringList(12, QStringLiteral("http")).join(QLatin1Char(' ')) << Failure::RedirectFailed;
    }
    void redirectChains() {
        QFETCH(QString, hops);
        QFETCH(long, number);
        // Both servers live for the whole row. The secure server's certificate goes into a
        // temporary PEM file that is installed as the certificate authorities, so that hops to it
        // pass verification; cleanup() uninstalls it.
        FakeServer plain;
        FakeServer secure(FakeServer::Scheme::HttpsSelfSigned);
        QTemporaryDir dir;
        QFile pem(dir.filePath(QStringLiteral("ca.pem")));
        QVERIFY(pem.open(QIODevice::WriteOnly));
        pem.write(secure.certificatePem());
        pem.close();
        setCertificateAuthorities(pem.fileName());

        const QStringList schemes = hops.split(QLatin1Char(' '));
        // Builds the address of hop i on the server of its scheme. An ftp hop is built by hand on
        // the plain server's port, so only the scheme makes it different.
        const auto address = [&](int i) {
            const QString page = QStringLiteral("/hop%1.aspx").arg(i);
            if (schemes.at(i) == QLatin1String("ftp"))
                return QStringLiteral("ftp://127.0.0.1:%1").arg(plain.port()) + page;
            return (schemes.at(i) == QLatin1String("https") ? secure : plain).url(page);
        };
        // Every hop except the last answers 302 with Location set to the next hop's address; the
        // last hop answers "1". Pages are numbered by hop, so a server that takes several hops
        // answers each on its own page.
        for (int i = 0; i < schemes.size(); ++i) {
            FakeServer& server = schemes.at(i) == QLatin1String("https") ? secure : plain;
            const QString page = QStringLiteral("/hop%1.aspx").arg(i);
            if (i + 1 < schemes.size()) {
                FakeServer::Reply moved("moved", 302);
                moved.headers = {{"Location", address(i + 1).toUtf8()}};
                server.answer(page, moved);
            } else {
                server.answer(page, "1");
            }
        }

        QCOMPARE(failureOf(address(0)), number);
        // The last hop's page; its count on both servers shows whether the chain reached it.
        const QString last = QStringLiteral("/hop%1.aspx").arg(schemes.size() - 1);
        // A refused address is never asked.
        QCOMPARE(plain.count(last) + secure.count(last), number == 0 ? 1 : 0);
        // A chain that succeeded is fetched again to check that the text delivered is the last
        // page's "1".
        if (number == 0)
            QCOMPARE(HttpGet(address(0)), QStringLiteral("1"));
    }

    // The bound is inclusive: a body of exactly kMaxAnswerBytes is accepted, and one byte more
    // fails with AnswerTooLarge.
    void answersAreBounded_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<long>("number");
        QTest::newRow("at the bound") << qint64(kMaxAnswerBytes) << 0L;
        QTest::newRow("one byte more") << qint64(kMaxAnswerBytes) + 1 << Failure::AnswerTooLarge;
    }
    void answersAreBounded() {
        QFETCH(qint64, size);
        QFETCH(long, number);
        FakeServer server;
        FakeServer::Reply reply;
        reply.body = QByteArray(size, '1');
        server.answer("/ClassList2.aspx", reply);
        QCOMPARE(failureOf(server.url("/ClassList2.aspx")), number);
    }

    // A hostile server: the request ends in bounded time and memory, the transfer stopped once the
    // bound is passed.
    void hostileAnswers_data() {
        QTest::addColumn<HostileServer::Way>("way");
        QTest::addColumn<long>("number");
        QTest::newRow("endless") << HostileServer::Way::Endless << Failure::AnswerTooLarge;
        QTest::newRow("a terabyte announced") << HostileServer::Way::Huge << Failure::AnswerTooLarge;
        QTest::newRow("a byte every 0.1 s") << HostileServer::Way::Dripping << Failure::Timeout;
        QTest::newRow("reset") << HostileServer::Way::Reset << Failure::ConnectionBroken;
        QTest::newRow("a 10 MiB header line") << HostileServer::Way::HugeHeader << Failure::InvalidResponse;
    }
    void hostileAnswers() {
        QFETCH(HostileServer::Way, way);
        QFETCH(long, number);
        // The stall time never runs out on a dripping answer; the whole request's time does.
        setTimeouts(
            {std::chrono::milliseconds(60000), std::chrono::milliseconds(30000), std::chrono::milliseconds(1500)});
        HostileServer server(way);
        // The peak is reset just before the baseline is read, so the peak measured afterwards
        // reflects only this request.
        resetPeakResident();
        const qint64 before = residentBytes();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureOf(server.url("/StuLogin.aspx")), number);
        // Every way must end within 10 s; on failure the elapsed milliseconds are printed.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // Exactly one connection arrives: a failed transfer is not retried.
        QCOMPARE(server.requests(), 1);
        // What the sockets hold on the way is all that comes on top of the bound.
        QVERIFY2(server.bytesSent() < kMaxAnswerBytes + 16 * 1024 * 1024,
                 qPrintable(QString::number(server.bytesSent())));
        // The process's peak resident memory may rise by less than 100 MiB during the request,
        // even for the endless and terabyte ways.
        QVERIFY2(peakResidentBytes() - before < 100 * 1024 * 1024,
                 qPrintable(QString::number((peakResidentBytes() - before) >> 20) + " MiB"));
    }

    void failures_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<long>("number");
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/StuLogin.aspx").arg(closedPort())
                                 << Failure::CannotConnect;
        QTest::newRow("not http") << "ftp://127.0.0.1/x" << Failure::UnknownScheme;
        QTest::newRow("no scheme") << "127.0.0.1/x" << Failure::UnknownScheme;
        // The blank in the path is not percent-encoded, so the URL is rejected before any
        // connection is made.
        QTest::newRow("raw blank") << "http://127.0.0.1:9/a b" << Failure::InvalidUrl;
        // 99999 is beyond the range of a TCP port, so the URL is rejected as invalid.
        QTest::newRow("bad port") << "http://127.0.0.1:99999/x" << Failure::InvalidUrl;
    }

    // HttpGet must throw with the row's number and its failureDescription text. HttpGetSafe must
    // not throw and returns the number as decimal text instead.
    void failures() {
        QFETCH(QString, url);
        QFETCH(long, number);
        try {
            HttpGet(url);
            // This line is reached only when HttpGet returned instead of throwing.
            QFAIL("no failure raised");
        } catch (const TransportError& e) {
            QCOMPARE(e.number(), number);
            QCOMPARE(e.description(), failureDescription(number));
        }
        QCOMPARE(HttpGetSafe(url), QString::number(number));
    }

    void serverClosingMidAnswerBreaksTheConnection() {
        FakeServer server;
        FakeServer::Reply reply;
        reply.body = QByteArray(100000, 'x');
        // The server closes the connection after 1000 of the 100000 bytes. The short answer must
        // fail with ConnectionBroken instead of being returned as text.
        reply.cutAfter = 1000;
        server.answer("/MovieList.aspx", reply);
        QCOMPARE(failureOf(server.url("/MovieList.aspx")), Failure::ConnectionBroken);
    }

    void selfSignedCertificateFails() {
        // No authority is installed here, because cleanup() cleared it, so the self-signed
        // certificate must be rejected.
        FakeServer server(FakeServer::Scheme::HttpsSelfSigned);
        server.answer("/StuLogin.aspx", "1");
        QCOMPARE(failureOf(server.url("/StuLogin.aspx")), Failure::CertAuthorityInvalid);
        QCOMPARE(HttpGetSafe(server.url("/StuLogin.aspx")), QString::number(Failure::CertAuthorityInvalid));
        // A count of 0 means that no request reached the page: the failure happens before anything
        // is sent.
        QCOMPARE(server.count("/StuLogin.aspx"), 0);
    }

    void stalledServerTimesOut() {
        // The server holds its answer for 20 s. The request must end with Timeout in under 5 s, so
        // the 300 ms value ended it, not the 60000 ms one.
        setTimeouts({std::chrono::milliseconds(60000), std::chrono::milliseconds(300)});
        FakeServer server;
        FakeServer::Reply reply("late");
        reply.delayMs = 20000;
        server.answer("/CheckPoint.aspx", reply);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureOf(server.url("/CheckPoint.aspx")), Failure::Timeout);
        QVERIFY2(clock.elapsed() < 5000, "the stall time was not applied");
    }

    void slowButSteadyAnswerIsNoStall() {
        // A 400 ms delay stays below the 1500 ms value, so the answer must arrive and must not be
        // taken for a stall.
        setTimeouts({std::chrono::milliseconds(60000), std::chrono::milliseconds(1500)});
        FakeServer server;
        FakeServer::Reply reply("1");
        reply.delayMs = 400;
        server.answer("/KeepSession.aspx", reply);
        QCOMPARE(HttpGet(server.url("/KeepSession.aspx")), QStringLiteral("1"));
    }

    // failureNumber maps a libcurl result plus three facts: a verification value, whether the
    // failure came while reading the answer's head, and whether a redirect was followed. The same
    // curl code gives different numbers by those facts. UNSUPPORTED_PROTOCOL is UnknownScheme, but
    // RedirectFailed after a redirect. PEER_FAILED_VERIFICATION is split by the verify values that
    // the rows name self-signed, expired and not yet valid, and any other value gives
    // CertNameInvalid. OUT_OF_MEMORY in the head gives InvalidResponse.
    void failureMapping_data() {
        QTest::addColumn<int>("curlCode");
        QTest::addColumn<long>("verify");
        QTest::addColumn<bool>("inAnswerHead");
        QTest::addColumn<bool>("redirected");
        QTest::addColumn<long>("number");
        QTest::newRow("name not resolved")
            << int(CURLE_COULDNT_RESOLVE_HOST) << 0L << false << false << Failure::NameNotResolved;
        QTest::newRow("proxy not resolved")
            << int(CURLE_COULDNT_RESOLVE_PROXY) << 0L << false << false << Failure::NameNotResolved;
        QTest::newRow("refused") << int(CURLE_COULDNT_CONNECT) << 0L << false << false << Failure::CannotConnect;
        QTest::newRow("connect time-out") << int(CURLE_OPERATION_TIMEDOUT) << 0L << false << false << Failure::Timeout;
        QTest::newRow("stall") << int(CURLE_OPERATION_TIMEDOUT) << 0L << true << false << Failure::Timeout;
        QTest::newRow("cut short") << int(CURLE_PARTIAL_FILE) << 0L << false << false << Failure::ConnectionBroken;
        QTest::newRow("nothing received")
            << int(CURLE_GOT_NOTHING) << 0L << false << false << Failure::ConnectionBroken;
        QTest::newRow("reset") << int(CURLE_RECV_ERROR) << 0L << false << false << Failure::ConnectionBroken;
        QTest::newRow("not HTTP") << int(CURLE_WEIRD_SERVER_REPLY) << 0L << false << false << Failure::InvalidResponse;
        QTest::newRow("malformed") << int(CURLE_URL_MALFORMAT) << 0L << false << false << Failure::InvalidUrl;
        QTest::newRow("scheme") << int(CURLE_UNSUPPORTED_PROTOCOL) << 0L << false << false << Failure::UnknownScheme;
        QTest::newRow("redirect to http")
            << int(CURLE_UNSUPPORTED_PROTOCOL) << 0L << false << true << Failure::RedirectFailed;
        QTest::newRow("redirect loop") << int(CURLE_TOO_MANY_REDIRECTS) << 0L << false << true
                                       << Failure::RedirectFailed;
        QTest::newRow("self-signed") << int(CURLE_PEER_FAILED_VERIFICATION) << 18L << false << false
                                     << Failure::CertAuthorityInvalid;
        QTest::newRow("expired") << int(CURLE_PEER_FAILED_VERIFICATION) << 10L << false << false
                                 << Failure::CertDateInvalid;
        QTest::newRow("not yet valid") << int(CURLE_PEER_FAILED_VERIFICATION) << 9L << false << false
                                       << Failure::CertDateInvalid;
        QTest::newRow("other name") << int(CURLE_PEER_FAILED_VERIFICATION) << 0L << false << false
                                    << Failure::CertNameInvalid;
        QTest::newRow("handshake") << int(CURLE_SSL_CONNECT_ERROR) << 0L << false << false << Failure::SecureFailure;
        QTest::newRow("out of memory") << int(CURLE_OUT_OF_MEMORY) << 0L << false << false << Failure::OutOfHandles;
        // libcurl's answer to a head beyond its bound on the header size
        QTest::newRow("head too large") << int(CURLE_OUT_OF_MEMORY) << 0L << true << false << Failure::InvalidResponse;
        // A code that no row names maps to Internal; FILESIZE_EXCEEDED is one such code.
        QTest::newRow("anything else") << int(CURLE_FILESIZE_EXCEEDED) << 0L << false << false << Failure::Internal;
    }

    void failureMapping() {
        QFETCH(int, curlCode);
        QFETCH(long, verify);
        QFETCH(bool, inAnswerHead);
        QFETCH(bool, redirected);
        QFETCH(long, number);
        const HttpTransfer::Api* transfers = HttpTransfer::api();
        // api() returns a pointer, which must be non-null before failureNumber is called through
        // it.
        QVERIFY(transfers);
        // The braces fill the query in column order: curl code, verify value, in-answer-head,
        // redirected.
        QCOMPARE(transfers->failureNumber({curlCode, verify, inAnswerHead, redirected}), number);
    }

    void failureNumbersAndDescriptions() {
        // The list holds fifteen failure numbers. A set with as many descriptions as there are
        // numbers proves that no two numbers share a description.
        const QList<long> numbers = {Failure::OutOfHandles,
                                     Failure::Timeout,
                                     Failure::Internal,
                                     Failure::InvalidUrl,
                                     Failure::UnknownScheme,
                                     Failure::NameNotResolved,
                                     Failure::CannotConnect,
                                     Failure::ConnectionBroken,
                                     Failure::CertDateInvalid,
                                     Failure::CertNameInvalid,
                                     Failure::CertAuthorityInvalid,
                                     Failure::InvalidResponse,
                                     Failure::RedirectFailed,
                                     Failure::SecureFailure,
                                     Failure::AnswerTooLarge};
        QSet<QString> descriptions;
        for (long n : numbers) {
            // HttpGetSafe returns a failure as the number's text, so no failure may be 1 or -1,
            // which the servers in these tests answer for success and refusal.
            QVERIFY(n != 1 && n != -1);
            QVERIFY(!failureDescription(n).isEmpty());
            descriptions.insert(failureDescription(n));
        }
        QCOMPARE(descriptions.size(), numbers.size());
        // These lines pin the exact decimal text HttpGetSafe gives for this failure, and its exact
        // description, character for character.
        QCOMPARE(QString::number(Failure::NameNotResolved), QStringLiteral("-2147012889"));
        QCOMPARE(failureDescription(Failure::NameNotResolved), QStringLiteral("無法解析伺服器名稱或位址"));
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
