// The demo school's server and media host: their answers, their request log, the video in
// ranges, broken requests, the shipped data file, and the client's own requests against them.
#include "DemoServer.h"

#include "platform/BuildSettings.h"
#include "service/Module_Functions.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <httplib.h>

#include <memory>
#include <stdexcept>

namespace {

// Two students, two classes: a paid and a free week, a student with one point left, and one who
// has used up both devices.
const char fixture[] = R"({
  "students": [
    { "number": "100001", "password": "1234", "name": "王小明",
      "classes": [ { "class": "C1", "points": 1 }, { "class": "C2", "points": 0 } ] },
    { "number": "100002", "password": "5678", "name": "李大同",
      "devices": [ "AA-00-00-00-00-01", "AA-00-00-00-00-02" ],
      "classes": [ { "class": "C2", "points": 4 } ] }
  ],
  "classes": [
    { "group": "G1", "id": "C1", "name": "數學",
      "weeks": [
        { "id": 1, "title": "第1週", "date": "2024/09/04", "status": "2", "paid": true,
          "note": "範圍<br/>作業", "parts": [ 501, 502 ] },
        { "id": 2, "title": "第2週", "date": "2024/09/11", "status": "5", "parts": [ 601 ] } ] },
    { "group": "G2", "id": "C2", "name": "英文",
      "weeks": [ { "id": 1, "title": "Unit 1", "status": "3", "paid": true, "parts": [ 701 ] } ] }
  ]
})";

// Hex digest of the text's UTF-8 bytes; the client and the demo server compare these lowercase hex
// strings as plain text.
QString md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// "Code=&StuSN=...&StuPass=..." of a student with the password typed.
QString who(const QString& number, const QString& password) {
    // The typed password gets fixed digits appended before hashing, and Code stays empty; the
    // "digest with another salt" row shows that an unsalted digest of the right password is
    // refused.
    return QStringLiteral("Code=&StuSN=%1&StuPass=%2").arg(number, md5(password + QStringLiteral("50417362")));
}

// The nonce goes in Key2 and the token in Key, inserted unescaped; get() turns off URL encoding,
// so they reach the media host exactly as written.
QString movieRequest(const QString& number, const QString& movie, const QString& nonce, const QString& token) {
    return QStringLiteral("media /GetMovieURLS3.aspx?Key2=%1&Key=%2&StuSN=%3&Movie=%4&Code=0392")
        .arg(nonce, token, number, movie);
}

// Fixed digits, the number, more fixed digits, the movie and the nonce are hashed in that order;
// changing any one of them, as the "bad token" rows do, makes the server answer 403.
QString token(const QString& number, const QString& movie, const QString& nonce) {
    return md5(QStringLiteral("2718") + number + QStringLiteral("3141") + movie + nonce);
}

QString sampleVideo() {
    return qEnvironmentVariable("KESTROVA_TEST_DATA") + QStringLiteral("/sample.mp4");
}

// Holds one started demo server. The members are destroyed in reverse order, so the server goes
// before the temporary directory that holds its log is removed.
struct Running {
    QTemporaryDir dir;
    std::unique_ptr<demo::DemoServer> server;

    // Port 0 for both hosts lets the system pick free ports, which are read back through
    // schoolPort() and mediaPort(); bad data makes parseDemoData throw std::runtime_error, as
    // badData shows, before any server starts.
    explicit Running(const std::string& data = fixture) {
        demo::Options o;
        o.schoolPort = 0;
        o.mediaPort = 0;
        o.videoFile = sampleVideo().toStdString();
        o.logPath = logPath().toStdString();
        server = std::make_unique<demo::DemoServer>(demo::parseDemoData(data), o);
        server->start();
    }
    // The log lives in this object's own temporary directory, so it holds only the requests of the
    // current test.
    QString logPath() const { return dir.filePath(QStringLiteral("requests.log")); }

    // "school /Page.aspx?..." or "media /Page.aspx?..." as "<status> <body>".
    QString get(const QString& request, const httplib::Headers& headers = {}) const {
        // Only a leading "school " picks the school port; every other request goes to the media
        // host.
        const bool school = request.startsWith(QLatin1String("school "));
        httplib::Client c("127.0.0.1", school ? server->schoolPort() : server->mediaPort());
        // With encoding off, the path and query go out byte for byte, so tests can send escapes
        // such as %31 and broken ones such as %G1 unchanged.
        c.set_url_encode(false);
        // section(' ', 1) keeps everything after the first space, that is, the path and query
        // without the host word.
        const auto r = c.Get(request.section(QLatin1Char(' '), 1).toStdString(), headers);
        // A null result means no connection or no reply; turning it into text lets QCOMPARE print
        // it against the expected answer.
        if (!r)
            return QStringLiteral("no answer");
        return QString::number(r->status) + QLatin1Char(' ') + QString::fromStdString(r->body);
    }
};

} // namespace

// Each test starts its own Running servers, so no state carries from one test to the next.
class TestDemoServer : public QObject {
    Q_OBJECT

private slots:
    // Each row runs its requests in order on a freshly started server.
    void answers_data() {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("answers");
        const QString ming = who(QStringLiteral("100001"), QStringLiteral("1234"));
        const QString lee = who(QStringLiteral("100002"), QStringLiteral("5678"));
        // The %1 takes a who() query; "key" must appear in exactly this case, as the "parameter
        // names keep their case" row shows.
        const QString login = QStringLiteral("school /StuLogin.aspx?%1&Version=135&key=7");
        const QString mac = QStringLiteral("school /CheckMac.aspx?%1&MacID=%2&ComputerName=PC&key=7");
        const QString lesson = QStringLiteral("school /%1.aspx?%2&MovieID=%3&ClassID=%4&key=7");
        const QString record = QStringLiteral("school /SaveStuLogin.aspx?%1&MovieID=%2&ClassID=%3&Flag=2&key=7");
        const QString points = QStringLiteral("school /GetClassPoint.aspx?%1&ClassID=%2&key=7");

        // A login answers "1,<name>" on success, -1 for a wrong password and -2 for an unknown
        // number.
        QTest::newRow("good login") << QStringList{login.arg(ming)} << QStringList{"200 1,王小明"};
        QTest::newRow("wrong password") << QStringList{login.arg(who("100001", "1235"))} << QStringList{"200 -1"};
        QTest::newRow("digest with another salt")
            << QStringList{login.arg("Code=&StuSN=100001&StuPass=" + md5("1234"))} << QStringList{"200 -1"};
        QTest::newRow("unknown student") << QStringList{login.arg(who("100009", "1234"))} << QStringList{"200 -2"};
        // %31%30%30%30%30%31 must decode to 100001, and the escaped space, & and + in ComputerName
        // must be decoded after the query is split, so they neither cut the query nor turn into
        // other characters.
        QTest::newRow("percent-encoded values")
            << QStringList{login.arg(ming).replace("StuSN=100001", "StuSN=%31%30%30%30%30%31"),
                           mac.arg(ming, "AA-00-00-00-00-09")
                               .replace("ComputerName=PC", "ComputerName=%E7%8E%8B%20%26%2B")}
            << QStringList{"200 1,王小明", "200 1"};

        // Student 100001 starts with no devices: the first two register and answer 1, the third is
        // refused with 2, and a device already registered still answers 1.
        QTest::newRow("third device") << QStringList{mac.arg(ming, "AA-00-00-00-00-01"),
                                                     mac.arg(ming, "AA-00-00-00-00-02"),
                                                     mac.arg(ming, "AA-00-00-00-00-03"),
                                                     mac.arg(ming, "AA-00-00-00-00-01")}
                                      << QStringList{"200 1", "200 1", "200 2", "200 1"};
        // Student 100002 already has two devices in the fixture, so a new one is refused at once
        // while a listed one is accepted.
        QTest::newRow("devices registered before")
            << QStringList{mac.arg(lee, "AA-00-00-00-00-03"), mac.arg(lee, "AA-00-00-00-00-02")}
            << QStringList{"200 2", "200 1"};
        QTest::newRow("device with a wrong password")
            << QStringList{mac.arg(who("100001", "0000"), "AA-00-00-00-00-01")} << QStringList{"200 -1"};

        // Classes come as "group;id,name" joined by <br/>, one per class the student is in.
        QTest::newRow("classes") << QStringList{"school /ClassList1.aspx?" + ming + "&Key=7"}
                                 << QStringList{"200 G1;C1,數學<br/>G2;C2,英文"};
        QTest::newRow("classes with a wrong password")
            << QStringList{"school /ClassList1.aspx?" + who("100001", "1") + "&Key=7"} << QStringList{"200 -1"};
        // Each week comes as "title,class,week id,status,date".
        QTest::newRow("weeks") << QStringList{"school /ClassList2.aspx?" + ming + "&GroupID=G1&ClassID=C1&key=7"}
                               << QStringList{"200 第1週,C1,1,2,2024/09/04<br/>第2週,C1,2,5,2024/09/11"};
        QTest::newRow("weeks of a class under another group")
            << QStringList{"school /ClassList2.aspx?" + ming + "&GroupID=G2&ClassID=C1&key=7"} << QStringList{"200 -1"};
        QTest::newRow("weeks of a class not the student's")
            << QStringList{"school /ClassList2.aspx?" + lee + "&GroupID=G1&ClassID=C1&key=7"} << QStringList{"200 -1"};

        // Student 100001 holds one point in C1: CheckPoint on paid week 1 gives 1, the first
        // record spends the point (balance 0), and the second record is refused with -1 while the
        // balance stays 0.
        QTest::newRow("the last point") << QStringList{lesson.arg("CheckPoint", ming, "1", "C1"),
                                                       record.arg(ming, "1", "C1"), points.arg(ming, "C1"),
                                                       record.arg(ming, "1", "C1"), points.arg(ming, "C1")}
                                        << QStringList{"200 1", "200 1", "200 0", "200 -1", "200 0"};
        // Week 2 is not paid, so CheckPoint answers 0 and both records succeed without spending,
        // leaving the balance at 1.
        QTest::newRow("a free lesson takes no point")
            << QStringList{lesson.arg("CheckPoint", ming, "2", "C1"), record.arg(ming, "2", "C1"),
                           record.arg(ming, "2", "C1"), points.arg(ming, "C1")}
            << QStringList{"200 0", "200 1", "200 1", "200 1"};
        // C2 holds no points for this student and week 1 of C2 is paid, so the record is refused.
        QTest::newRow("no points at all") << QStringList{record.arg(ming, "1", "C2")} << QStringList{"200 -1"};
        // 100002 starts with 4 points in C2, so one record leaves 3, while 100001's 0 in C2 is
        // untouched.
        QTest::newRow("points are kept per student")
            << QStringList{record.arg(lee, "1", "C2"), points.arg(lee, "C2"), points.arg(ming, "C2")}
            << QStringList{"200 1", "200 3", "200 0"};
        QTest::newRow("balance of a class not the student's")
            << QStringList{points.arg(lee, "C1")} << QStringList{"200 -1"};

        // Parts come as "index,movie id,index/count"; week 1 has 501 and 502, hence 1/2 and 2/2.
        QTest::newRow("parts") << QStringList{lesson.arg("MovieList", ming, "1", "C1")}
                               << QStringList{"200 1,501,1/2<br/>2,502,2/2"};
        QTest::newRow("parts of an unknown week")
            << QStringList{lesson.arg("MovieList", ming, "9", "C1")} << QStringList{"200 -1"};
        QTest::newRow("logout record") << QStringList{lesson.arg("SaveStuLogout", ming, "1", "C1") + "&Flag=2"}
                                       << QStringList{"200 1"};
        // Notes need no student; week 2 has no note and answers an empty body ("200 "), and a week
        // that does not exist answers -1.
        QTest::newRow("notes") << QStringList{"school /GetClassWeekNote.aspx?ClassID=C1&WeekID=1&key=7",
                                              "school /GetClassWeekNote.aspx?ClassID=C1&WeekID=2&key=7",
                                              "school /GetClassWeekNote.aspx?ClassID=C1&WeekID=3&key=7"}
                               << QStringList{"200 範圍<br/>作業", "200 ", "200 -1"};

        // The media host's SaveStuLogin is asked with a bare StuSN and no password, and all three
        // pages answer 1.
        QTest::newRow("media host pages")
            << QStringList{"media /KeepSession.aspx?key=7",
                           "media /SaveStuLogin.aspx?StuSN=100001&MovieID=1&ClassID=C1&Flag=2&Version=1.3.5&CustID="
                           "L392&key=7",
                           "media /SaveStuLogout.aspx?" + ming + "&MovieID=1&ClassID=C1&Flag=2&key=7"}
            << QStringList{"200 1", "200 1", "200 1"};
        // "{media}" is replaced in answers() with the port picked at run time.
        QTest::newRow("movie address") << QStringList{movieRequest("100001", "502.mp4", "0",
                                                                   token("100001", "502.mp4", "0"))}
                                       << QStringList{"200 http://127.0.0.1:{media}/media/502.mp4"};
        // The first token is made for nonce 43 but sent with nonce 42; the second is made for
        // 100001 but sent for 100002.
        QTest::newRow("bad token")
            << QStringList{movieRequest("100001", "502.mp4", "42", token("100001", "502.mp4", "43")),
                           movieRequest("100002", "502.mp4", "42", token("100001", "502.mp4", "42"))}
            << QStringList{"403 error: bad token", "403 error: bad token"};
        // A valid token for a movie id absent from the data still gets 404, and the answer names
        // the movie.
        QTest::newRow("unknown movie") << QStringList{movieRequest("100001", "999.mp4", "1",
                                                                   token("100001", "999.mp4", "1"))}
                                       << QStringList{"404 error: no such movie 999.mp4"};

        // The second request shows that an unknown page answers 404 even when its query holds a
        // broken escape.
        QTest::newRow("bad escape") << QStringList{"school /StuLogin.aspx?Code=&StuSN=%G1", "school /Nope?a=%4"}
                                    << QStringList{"400 error: bad percent escape in the query",
                                                   "404 error: no such page /Nope"};
        // An escape cut short at the end of the query is refused like a bad one.
        QTest::newRow("cut escape") << QStringList{login.arg(ming) + "&x=%4"}
                                    << QStringList{"400 error: bad percent escape in the query"};
        // The error names the first required parameter that is missing, here Version.
        QTest::newRow("missing parameter")
            << QStringList{"school /StuLogin.aspx?" + ming + "&key=7"} << QStringList{"400 error: missing Version"};
        QTest::newRow("parameter names keep their case")
            << QStringList{"school /StuLogin.aspx?" + ming + "&Version=135&Key=7"}
            << QStringList{"400 error: missing key"};
        QTest::newRow("week id not a number") << QStringList{lesson.arg("CheckPoint", ming, "x1", "C1")}
                                              << QStringList{"400 error: MovieID is not a number"};
        QTest::newRow("a page of the other server")
            << QStringList{"media /StuLogin.aspx?" + ming + "&Version=135&key=7", "school /KeepSession.aspx?key=7"}
            << QStringList{"404 error: no such page /StuLogin.aspx", "404 error: no such page /KeepSession.aspx"};
    }

    // A fresh server per row keeps devices registered and points spent in one row out of the
    // others.
    void answers() {
        QFETCH(QStringList, requests);
        QFETCH(QStringList, answers);
        Running r;
        for (int i = 0; i < requests.size(); ++i) {
            QString expected = answers[i];
            expected.replace(QLatin1String("{media}"), QString::number(r.server->mediaPort()));
            QCOMPARE(r.get(requests[i]), expected);
        }
    }

    // One line per request, in the order of the answers, with the query as sent.
    void requestLog() {
        // Each log line is compared whole with the request string, host word included, so %31
        // stays escaped and even the 404 page and the video fetch appear.
        Running r;
        const QStringList sent{"school /StuLogin.aspx?Code=&StuSN=%31&StuPass=x&Version=135&key=1",
                               "media /KeepSession.aspx?key=2", "school /Nope.aspx", "media /media/501.mp4",
                               "school /GetClassWeekNote.aspx?ClassID=C1&WeekID=1&key=3"};
        for (const auto& s : sent)
            r.get(s);
        QFile log(r.logPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the final newline, so the count must equal
        // the number of requests sent.
        QCOMPARE(QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts), sent);
    }

    void video_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("offset"); // of the bytes answered, -1 for none
        QTest::addColumn<qint64>("length");
        // The expected lengths depend on the sample file's size; "to the end" expects 206 from
        // byte 1000, which needs a file longer than 1000 bytes.
        const qint64 size = QFileInfo(sampleVideo()).size();
        // Movie ids 501 and 701 are both served from the same sample file, so every row can
        // compare against it.
        QTest::newRow("whole") << "/media/501.mp4"
                               << "" << 200 << 0LL << size;
        // A range's end is inclusive: 100-199 gives 100 bytes starting at offset 100.
        QTest::newRow("middle") << "/media/701.mp4"
                                << "bytes=100-199" << 206 << 100LL << 100LL;
        QTest::newRow("to the end") << "/media/501.mp4"
                                    << "bytes=1000-" << 206 << 1000LL << size - 1000;
        // A suffix range asks for the last bytes, so "-10" starts at size - 10.
        QTest::newRow("last bytes") << "/media/501.mp4"
                                    << "bytes=-10" << 206 << size - 10 << 10LL;
        // An end past the file is cut to the last byte, giving size - 10 bytes from offset 10.
        QTest::newRow("past the end is cut") << "/media/501.mp4"
                                             << "bytes=10-99999999" << 206 << 10LL << size - 10;
        // A start equal to the size lies past the last byte (size - 1), so the answer is 416 with
        // no video bytes.
        QTest::newRow("starting past the end")
            << "/media/501.mp4" << QString("bytes=%1-").arg(size) << 416 << -1LL << 0LL;
        QTest::newRow("unknown movie") << "/media/999.mp4"
                                       << "" << 404 << -1LL << 0LL;
        QTest::newRow("not a movie file") << "/media/501.avi"
                                          << "" << 404 << -1LL << 0LL;
    }

    // A negative offset marks an error row, which only checks that the body starts with "error: ".
    void video() {
        QFETCH(QString, path);
        QFETCH(QString, range);
        QFETCH(int, status);
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        Running r;
        QFile file(sampleVideo());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        httplib::Client c("127.0.0.1", r.server->mediaPort());
        httplib::Headers headers;
        if (!range.isEmpty())
            headers.emplace("Range", range.toStdString());
        const auto res = c.Get(path.toStdString(), headers);
        QVERIFY(res);
        QCOMPARE(res->status, status);
        if (offset < 0) {
            // rfind with position 0 can only match at the start, so this is a starts-with test.
            QVERIFY(res->body.rfind("error: ", 0) == 0);
            return;
        }
        QCOMPARE(QByteArray::fromStdString(res->body), bytes.mid(offset, length));
        if (status == 206)
            QCOMPARE(QString::fromStdString(res->get_header_value("Content-Range")),
                     QString("bytes %1-%2/%3").arg(offset).arg(offset + length - 1).arg(bytes.size()));
    }

    // Requests that are not GETs of a page are answered in words, and the server goes on.
    void brokenRequests_data() {
        // The raw bytes go straight onto a TCP socket, so requests that an HTTP client would never
        // build reach the server.
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("garbage") << QByteArray("GARBAGE\r\n\r\n") << QByteArray("HTTP/1.1 400");
        // A POST to a known page gets 404; only GETs are matched to pages.
        QTest::newRow("a POST") << QByteArray("POST /StuLogin.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                                              "0\r\nConnection: close\r\n\r\n")
                                << QByteArray("HTTP/1.1 404");
        // An unreadable Range on an ordinary page is refused with 416, not ignored.
        QTest::newRow("a bad range on a page")
            << QByteArray("GET /KeepSession.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=zz\r\nConnection: "
                          "close\r\n\r\n")
            << QByteArray("HTTP/1.1 416");
    }

    void brokenRequests() {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, statusLine);
        Running r;
        QTcpSocket s;
        // Sent to the school port only; the follow-up check uses the same server.
        s.connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(r.server->schoolPort()));
        QVERIFY(s.waitForConnected(3000));
        s.write(raw);
        QVERIFY(s.waitForBytesWritten(3000));
        // The whole answer: its head, then as many bytes as it announces.
        QByteArray answer;
        // True once the head has ended and as many body bytes as Content-Length announces have
        // come in; 16 is the length of "Content-Length: ". For example, with the head ending at 50
        // and a length of 20, 74 bytes are needed; with no such header the body is taken as empty.
        auto complete = [&] {
            const qsizetype end = answer.indexOf("\r\n\r\n");
            if (end < 0)
                return false;
            const qsizetype at = answer.indexOf("Content-Length: ");
            const qsizetype length = at < 0 ? 0 : answer.mid(at + 16, answer.indexOf('\r', at) - at - 16).toLongLong();
            return answer.size() >= end + 4 + length;
        };
        // Reads until the answer is complete or no data arrives within 3 seconds.
        while (!complete() && s.waitForReadyRead(3000))
            answer += s.readAll();
        QVERIFY2(answer.startsWith(statusLine), answer.constData());
        QVERIFY2(answer.contains("\r\n\r\nerror: "), answer.constData());
        // A normal request answered right after the broken one shows that the server kept running.
        QCOMPARE(r.get("school /GetClassWeekNote.aspx?ClassID=C1&WeekID=1&key=3"), QString("200 範圍<br/>作業"));
    }

    // The client's own builders and GET against the demo servers: the digest, the percent-encoding
    // and the movie token agree on both sides.
    void clientRequests() {
        Running r;
        // The client reads these globals when building and sending requests, so they must be set
        // before any call below; they stay set after this test.
        buildSettings() = defaultBuildSettings();
        const QString school = QStringLiteral("127.0.0.1:%1").arg(r.server->schoolPort());
        const QString media = QStringLiteral("127.0.0.1:%1").arg(r.server->mediaPort());
        Module1::ServerHost = school;
        // An empty branch code gives the "Code=" the server expects, as in who().
        Module1::BranchCode.clear();
        Module1::AppVersion = QStringLiteral("1.3.5");
        Module1::ServerCheckEnabled = true;
        const Protocol::Student ming{QString(), QStringLiteral("100001"), QStringLiteral("1234")};

        // The client's helpers return the body text without the status.
        QCOMPARE(Module_Functions::RequestStudentLogin("100001", "1234"), QString("1,王小明"));
        QCOMPARE(Module_Functions::RequestStudentLogin("100001", "4321"), QString("-1"));
        QCOMPARE(Module_Functions::RequestClassList("100001", "1234"), QString("G1;C1,數學<br/>G2;C2,英文"));
        // The computer name carries a space, & and +, so the answer 1 shows that the client's
        // escaping is decoded to one value by the server.
        QCOMPARE(mWinhttp::HttpGet(Protocol::CheckMacUrl(school, ming, "AA-00-00-00-00-07", "王 & co+1", "5")),
                 QString("1"));
        QCOMPARE(mWinhttp::HttpGet(Protocol::MovieListUrl(school, ming, "1", "C1", "5")),
                 QString("1,501,1/2<br/>2,502,2/2"));
        // The number is padded with spaces and the nonce is 12; getting the address back shows
        // that the client's token is accepted by the media host.
        const QString address =
            mWinhttp::HttpGet(Protocol::GetMovieUrlS3Url(media, "12", " 100001 ", "502.mp4", "L392"));
        QCOMPARE(address, QStringLiteral("http://%1/media/502.mp4").arg(media));
    }

    // The shipped data loads and holds what the demo offers: weeks of every status over more than
    // one page, lessons of one to ten parts, notes with line breaks, a student at the device limit.
    void shippedData() {
        // The data file is found relative to the test data directory.
        const QString path = qEnvironmentVariable("KESTROVA_TEST_DATA") + "/../../tools/demo-server/demo-data.json";
        const demo::DemoData data = demo::loadDemoData(path.toStdString());
        QSet<QString> statuses;
        // fewestParts starts at 10, the most parts allowed, and weeks with no parts are left out
        // of the minimum.
        size_t mostWeeks = 0, fewestParts = 10, mostParts = 0;
        bool notesWithBreaks = false;
        for (const auto& c : data.classes) {
            mostWeeks = std::max(mostWeeks, c.weeks.size());
            for (const auto& w : c.weeks) {
                statuses.insert(QString::fromStdString(w.status));
                if (!w.parts.empty())
                    fewestParts = std::min(fewestParts, w.parts.size());
                mostParts = std::max(mostParts, w.parts.size());
                notesWithBreaks |= w.note.find("<br/>") != std::string::npos;
            }
        }
        // Every status from 1 to 6 must occur, and size() > 6 requires at least one more value.
        for (const char* s : {"1", "2", "3", "4", "5", "6"})
            QVERIFY2(statuses.contains(s), s);
        QVERIFY(statuses.size() > 6);
        QVERIFY(mostWeeks > 5);
        QCOMPARE(fewestParts, size_t(1));
        QCOMPARE(mostParts, size_t(10));
        QVERIFY(notesWithBreaks);
        // At least one student must hold two devices, and every student number must have six
        // characters.
        QVERIFY(std::any_of(data.students.begin(), data.students.end(),
                            [](const auto& s) { return s.number.size() == 6 && s.devices.size() == 2; }));
        for (const auto& s : data.students)
            QCOMPARE(s.number.size(), size_t(6));
    }

    // A data file that would give the client broken rows is refused with the fault named.
    void badData_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("fault");
        // %1 is the class name, %2 the weeks and %3 the students; in the week template the id goes
        // in unquoted, so "\"1a\"" makes it a JSON string.
        const QString cls = R"({"classes":[{"group":"G","id":"C","name":"%1","weeks":[%2]}],"students":[%3]})";
        const QString week = R"({"id":%1,"title":"%2","status":"2","parts":[%3]})";
        QTest::newRow("not JSON") << "{"
                                  << "demo data: offset";
        // A comma in a title or <br/> in a class name would collide with the separators the server
        // puts in its answers.
        QTest::newRow("comma in a title") << cls.arg("n", week.arg("1", "a,b", "1"), "") << "holds a separator";
        QTest::newRow("break in a class name") << cls.arg("a<br/>b", "", "") << "holds a separator";
        QTest::newRow("week id not a number") << cls.arg("n", week.arg("\"1a\"", "t", "1"), "") << "not a decimal";
        QTest::newRow("eleven parts") << cls.arg("n", week.arg("1", "t", "1,2,3,4,5,6,7,8,9,10,11"), "")
                                      << "at most ten parts";
        // Movie 5 appears in two weeks of one class.
        QTest::newRow("a movie id twice")
            << cls.arg("n", week.arg("1", "t", "5") + "," + week.arg("2", "t", "5"), "") << "used twice";
        QTest::newRow("unknown class") << cls.arg(
                                              "n", "",
                                              R"({"number":"1","password":"p","name":"x","classes":[{"class":"X"}]})")
                                       << "no class X";
        QTest::newRow("student twice")
            << cls.arg("n", "", R"({"number":"1","password":"p","name":"x"},{"number":"1","password":"q","name":"y"})")
            << "listed twice";
    }

    // The data must be refused with std::runtime_error, and the message must contain the row's
    // fault text; data that is accepted fails the row.
    void badData() {
        QFETCH(QString, json);
        QFETCH(QString, fault);
        try {
            demo::parseDemoData(json.toStdString());
            QFAIL("the data was taken");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(fault), e.what());
        }
    }

    // A second server on a port in use does not start.
    void portInUse() {
        // The second server is built without trouble, and only start() fails on the school port
        // the first one holds.
        Running first;
        demo::Options o;
        o.schoolPort = first.server->schoolPort();
        o.mediaPort = 0;
        demo::DemoServer second(demo::parseDemoData(fixture), o);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, second.start());
    }
};

QTEST_GUILESS_MAIN(TestDemoServer)
#include "tst_demoserver.moc"
