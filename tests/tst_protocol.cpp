// The wire form of every page, the password digest, the random keys and the readers of the
// servers' answers.
#include "FakeServer.h"
#include "ServiceSupport.h"

#include "platform/BuildSettings.h"
#include "platform/Random.h"
#include "service/Module_Functions.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

#include <QUrlQuery>
#include <QtTest>

using namespace Protocol;

namespace {
// The host goes into URLs exactly as given, with its port. The media host has none.
const QString host = QStringLiteral("127.0.0.1:8080");
const QString media = QStringLiteral("127.0.0.2");
// MD5 of "abcd" followed by the salt 50417362.
const QString abcdHash = QStringLiteral("5d95f4e2410f1a35df10a108c4a3e275");

// A pattern of random numbers for the generator seam; the seeds it was given are kept.
struct ScriptedRandom {
    // Numbers are taken from the front. Once the list is empty the generator yields 0.5. seeds
    // records every value passed to the reseed hook.
    QList<float> numbers;
    QList<double> seeds;
    ScriptedRandom() {
        // The lambdas capture this, so the object must outlive every call made through the seam.
        // The destructor ends that by installing empty functions.
        RandomSeam::install([this] { return numbers.isEmpty() ? 0.5f : numbers.takeFirst(); },
                            [this](double s) { seeds.append(s); });
    }
    ~ScriptedRandom() { RandomSeam::install({}); }
};
} // namespace

// A row of the class list, whether it reads, and the key and name in it. Unnamed texts are empty.
struct ClassRowCase {
    // Unnamed texts stay empty. A row that does not read only fills row, isRow and isKey.
    QString row{};
    bool isRow = false;
    QString key{};
    QString name{};
    bool isKey = false; // whether the key reads as a group and a class
    QString groupId{};
    QString classId{};
};
// Registers the struct with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(ClassRowCase)

class TestProtocol : public QObject {
    Q_OBJECT

private slots:
    // Tests change these globals: hashPassword sets the branch and salt, and
    // loginAndClassListRequests sets the host and the check. Resetting them before each test keeps
    // rows from leaking into one another.
    void init() {
        buildSettings() = defaultBuildSettings();
        Module1::BranchCode.clear();
        Module1::AppVersion = QStringLiteral("1.3.5");
        Module1::SchoolCode = QStringLiteral("L392");
        Module1::ServerCheckEnabled = true;
    }

    void urls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const Student s{QString(), QStringLiteral("123456"), QStringLiteral("abcd")};
        // Every student page starts with the same three fields: an empty Code, the student number
        // and the salted digest.
        const QString who = QStringLiteral("Code=&StuSN=123456&StuPass=") + abcdHash;

        // The version 1.3.5 goes to StuLogin as 135 with its dots removed. The media SaveStuLogin
        // row keeps the dots.
        QTest::newRow("StuLogin") << StuLoginUrl(host, s, "1.3.5", "42")
                                  << "http://127.0.0.1:8080/StuLogin.aspx?" + who + "&Version=135&key=42";
        QTest::newRow("CheckMac") << CheckMacUrl(host, s, "00-1A-2B-3C-4D-5E", "DESK-01", "42")
                                  << "http://127.0.0.1:8080/CheckMac.aspx?" + who +
                                         "&MacID=00-1A-2B-3C-4D-5E&ComputerName=DESK-01&key=42";
        // ClassList1 spells its key field Key, with a capital letter, where the other pages use
        // key.
        QTest::newRow("ClassList1") << ClassList1Url(host, s, "42")
                                    << "http://127.0.0.1:8080/ClassList1.aspx?" + who + "&Key=42";
        QTest::newRow("ClassList2") << ClassList2Url(host, s, "G7", "C9", "42")
                                    << "http://127.0.0.1:8080/ClassList2.aspx?" + who + "&GroupID=G7&ClassID=C9&key=42";
        QTest::newRow("GetClassPoint") << GetClassPointUrl(host, s, "C9", "42")
                                       << "http://127.0.0.1:8080/GetClassPoint.aspx?" + who + "&ClassID=C9&key=42";
        QTest::newRow("GetClassWeekNote") << GetClassWeekNoteUrl(host, "C9", "31", "42")
                                          << "http://127.0.0.1:8080/GetClassWeekNote.aspx?ClassID=C9&WeekID=31&key=42";
        QTest::newRow("MovieList") << MovieListUrl(host, s, "31", "C9", "42")
                                   << "http://127.0.0.1:8080/MovieList.aspx?" + who + "&MovieID=31&ClassID=C9&key=42";
        QTest::newRow("CheckPoint") << CheckPointUrl(host, s, "31", "C9", "42")
                                    << "http://127.0.0.1:8080/CheckPoint.aspx?" + who + "&MovieID=31&ClassID=C9&key=42";
        QTest::newRow("SaveStuLogin") << SaveStuLoginUrl(host, s, "31", "C9", "2", "42")
                                      << "http://127.0.0.1:8080/SaveStuLogin.aspx?" + who +
                                             "&MovieID=31&ClassID=C9&Flag=2&key=42";
        QTest::newRow("SaveStuLogout") << SaveStuLogoutUrl(host, s, "31", "C9", "2", "42")
                                       << "http://127.0.0.1:8080/SaveStuLogout.aspx?" + who +
                                              "&MovieID=31&ClassID=C9&Flag=2&key=42";
        QTest::newRow("KeepSession") << KeepSessionUrl(media, "42") << "http://127.0.0.2/KeepSession.aspx?key=42";
        QTest::newRow("media SaveStuLogin")
            << MediaSaveStuLoginUrl(media, "123456", "31", "C9", "1", "1.3.5", "L392", "42")
            << "http://127.0.0.2/SaveStuLogin.aspx?StuSN=123456&MovieID=31&ClassID=C9&Flag=1&Version=1.3.5"
               "&CustID=L392&key=42";
        // Token: MD5 of "2718" "123456" "3141" "5.mp4" "4242"; the number goes without its blanks.
        QTest::newRow("GetMovieURLS3") << GetMovieUrlS3Url(media, "4242", " 123456 ", "5.mp4", "L392")
                                       << "http://127.0.0.2/GetMovieURLS3.aspx?Key2=4242"
                                          "&Key=c14617f81a1ece40d090f508828f73df&StuSN=123456&Movie=5.mp4&Code=0392";
        // With a branch code the password goes as typed, and Code carries the branch.
        QTest::newRow("branch Code") << ClassList1Url(host, {"05", "1234567", "abcd"}, "0")
                                     << "http://127.0.0.1:8080/ClassList1.aspx?Code=05&StuSN=1234567&StuPass=abcd"
                                        "&Key=0";

        // Values that would break the query are percent-encoded as UTF-8; the token hashes the raw text.
        QTest::newRow("encoded values") << CheckMacUrl(host, {QString(), "12 3&4", "abcd"}, "00-1A-2B-3C-4D-5E",
                                                       QString::fromUtf8("王-PC#1"), "7")
                                        << "http://127.0.0.1:8080/CheckMac.aspx?Code=&StuSN=12%203%264&StuPass=" +
                                               abcdHash +
                                               "&MacID=00-1A-2B-3C-4D-5E&ComputerName=%E7%8E%8B-PC%231&key=7";
        // '=' becomes %3D and '+' becomes %2B. '%' itself becomes %25, so 1%2 is sent as 1%252 and
        // decodes back to the text given.
        QTest::newRow("encoded ids")
            << GetClassWeekNoteUrl(host, "a=b+c", "1%2", "7")
            << "http://127.0.0.1:8080/GetClassWeekNote.aspx?ClassID=a%3Db%2Bc&WeekID=1%252&key=7";
        // The token differs from the GetMovieURLS3 row, because it hashes the raw student number
        // while the query carries its encoded form.
        QTest::newRow("encoded token input") << GetMovieUrlS3Url(media, "4242", "12 3&4", "5.mp4", "L392")
                                             << "http://127.0.0.2/GetMovieURLS3.aspx?Key2=4242"
                                                "&Key=2eb36dfe0a29ab43270d0188a7dea99e&StuSN=12%203%264&Movie=5.mp4"
                                                "&Code=0392";
    }

    void urls() {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(url, expected);
    }

    void encodedValuesReachTheServerAsTyped() {
        // The fake server records each request, so the query that actually arrived can be decoded
        // and compared with the input.
        FakeServer server;
        server.answer("/CheckMac.aspx", "1");
        const QString name = QString::fromUtf8("王 小明&PC=1#2%3+4");
        QCOMPARE(
            mWinhttp::HttpGet(CheckMacUrl(server.hostPort(), {"", "12 3&4", "abcd"}, "00-00-00-00-00-0A", name, "7")),
            QStringLiteral("1"));
        const QUrlQuery query(server.requests().value(0).query);
        // Fully decoding the computer name gives back the original text, with its blanks, &, =, #
        // and + intact.
        QCOMPARE(query.queryItemValue("ComputerName", QUrl::FullyDecoded), name);
        QCOMPARE(query.queryItemValue("StuSN", QUrl::FullyDecoded), QStringLiteral("12 3&4"));
        // Six items in all (Code, StuSN, StuPass, MacID, ComputerName, key) show that no character
        // split a value into extra pairs.
        QCOMPARE(query.queryItems().size(), 6);
    }

    void hashPassword_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        // With no branch, the password is salted and hashed to lowercase hex.
        QTest::newRow("salted") << ""
                                << "50417362"
                                << "abcd" << abcdHash;
        // With an empty salt the digest differs from the salted row, so the salt from the build
        // settings takes part in the hash.
        QTest::newRow("salt of the build") << ""
                                           << ""
                                           << "abc"
                                           << "900150983cd24fb0d6963f7d28e17f72";
        // With a branch code the password passes unchanged, even with & and a blank in it.
        QTest::newRow("branch: as typed") << "05"
                                          << "50417362"
                                          << "p&w 1"
                                          << "p&w 1";
    }

    void hashPassword() {
        QFETCH(QString, branch);
        QFETCH(QString, salt);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        Module1::BranchCode = branch;
        buildSettings().passwordSalt = salt;
        QCOMPARE(Module_Functions::HashPassword(password), expected);
    }

    void loginAndClassListRequests_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("checkEnabled");
        QTest::addColumn<QString>("serverAnswer");
        QTest::addColumn<QString>("expected");
        // target is the one request path expected at the server. An empty value means the function
        // returns without sending anything.
        QTest::addColumn<QString>("target"); // empty: nothing sent
        // The scripted number 0.25 becomes key 250000, as randomKey shows.
        const QString login = "/StuLogin.aspx?Code=&StuSN=123456&StuPass=" + abcdHash + "&Version=135&key=250000";
        const QString classes = "/ClassList1.aspx?Code=&StuSN=123456&StuPass=" + abcdHash + "&Key=250000";
        const QString name = QString::fromUtf8("1,王小明");
        QTest::newRow("good login") << "/StuLogin.aspx" << true << name << name << login;
        // Failure codes come back exactly as received, line break included. The caller reads them
        // with ReadLoginAnswer.
        QTest::newRow("login as received") << "/StuLogin.aspx" << true << "-2\r\n"
                                           << "-2\r\n"
                                           << login;
        // An empty login answer is turned into "-1", while an empty class list stays empty.
        QTest::newRow("empty login is a failure") << "/StuLogin.aspx" << true << ""
                                                  << "-1" << login;
        // With the server check off, nothing is sent: login returns "-1" and the class list
        // returns empty, whatever the server would answer.
        QTest::newRow("login, check off") << "/StuLogin.aspx" << false << "1,x"
                                          << "-1"
                                          << "";
        QTest::newRow("classes") << "/ClassList1.aspx" << true << "G;1,A<br/>G;2,B"
                                 << "G;1,A<br/>G;2,B" << classes;
        QTest::newRow("no classes stay empty") << "/ClassList1.aspx" << true << ""
                                               << "" << classes;
        QTest::newRow("classes, check off") << "/ClassList1.aspx" << false << "G;1,A"
                                            << ""
                                            << "";
    }

    void loginAndClassListRequests() {
        QFETCH(QString, page);
        QFETCH(bool, checkEnabled);
        QFETCH(QString, serverAnswer);
        QFETCH(QString, expected);
        QFETCH(QString, target);
        FakeServer server;
        server.answer(page, serverAnswer);
        Module1::ServerHost = server.hostPort();
        Module1::ServerCheckEnabled = checkEnabled;
        ScriptedRandom random;
        random.numbers = {0.25f};
        const QString answer = page == QLatin1String("/StuLogin.aspx")
                                   ? Module_Functions::RequestStudentLogin("123456", "abcd")
                                   : Module_Functions::RequestClassList("123456", "abcd");
        QCOMPARE(answer, expected);
        // Exactly one request to the expected target, or none at all.
        QCOMPARE(server.targets(), target.isEmpty() ? QStringList{} : QStringList{target});
    }

    void requestsPassTransportFailuresOn() {
        // The port of a fake server that has already been destroyed, so nothing of this test
        // listens there.
        quint16 closed;
        {
            FakeServer gone;
            closed = gone.port();
        }
        Module1::ServerHost = QStringLiteral("127.0.0.1:%1").arg(closed);
        // Both requests let the transport failure escape as TransportError instead of turning it
        // into an answer string.
        QVERIFY_THROWS_EXCEPTION(TransportError, Module_Functions::RequestStudentLogin("123456", "abcd"));
        QVERIFY_THROWS_EXCEPTION(TransportError, Module_Functions::RequestClassList("123456", "abcd"));
    }

    void randomKey_data() {
        QTest::addColumn<float>("number");
        QTest::addColumn<QString>("key");
        // The number is multiplied by a million and truncated, then printed without leading zeros.
        // For example, 0.0000015 gives 1.5, which becomes "1", and 0.1234567 gives 123456.7, which
        // becomes "123456".
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("no leading zeros") << 0.0000015f << "1";
        QTest::newRow("half") << 0.5f << "500000";
        QTest::newRow("whole part") << 0.1234567f << "123456";
        // 0.99999994 is the largest float below 1, so 999999 is the greatest key.
        QTest::newRow("largest") << 0.99999994f << "999999";
    }

    void randomKey() {
        QFETCH(float, number);
        QFETCH(QString, key);
        ScriptedRandom random;
        random.numbers = {number};
        QCOMPARE(RandomKey(), key);
    }

    void reseedTakesTheTimeOfDay() {
        // 10:00:30 is 36030 seconds after midnight, and that count is the seed. The date plays no
        // part.
        ClockGuard clock(std::make_shared<FakeClock>(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 30))));
        ScriptedRandom random;
        ReseedRandomKeys();
        QCOMPARE(random.seeds, QList<double>{36030.0});
    }

    void realGeneratorKeysHaveTheirForm() {
        ReseedRandomKeys();
        // With the real generator, each of 200 keys must parse as a whole number from 0 to 999999
        // and print back identically. Keys thus carry no leading zeros, signs or blanks.
        for (int i = 0; i < 200; ++i) {
            const QString key = RandomKey();
            bool ok = false;
            const long value = key.toLong(&ok);
            QVERIFY(ok && value >= 0 && value <= 999999);
            QCOMPARE(QString::number(value), key);
        }
    }

    void mediaLogoutCopy_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("serverHost");
        QTest::addColumn<QString>("expected");
        const QString query = QStringLiteral("/SaveStuLogout.aspx?Code=&StuSN=1&key=5");
        // The server host, port included, is replaced by the media host, which has no port.
        QTest::newRow("port and all") << "http://127.0.0.1:8080" + query << "127.0.0.1:8080"
                                      << "http://127.0.0.2" + query;
        // Replacement is case-sensitive: school.test does not match School.test, so the stored URL
        // comes back unchanged.
        QTest::newRow("case-sensitive") << "http://School.test" + query << "school.test"
                                        << "http://School.test" + query;
        // Every occurrence is replaced, including one inside a query value.
        QTest::newRow("every occurrence") << "http://h1/x?ClassID=h1"
                                          << "h1"
                                          << "http://127.0.0.2/x?ClassID=127.0.0.2";
        // With an empty server host the stored URL comes back unchanged.
        QTest::newRow("no server host") << "http://h1/x"
                                        << ""
                                        << "http://h1/x";
    }

    void mediaLogoutCopy() {
        QFETCH(QString, stored);
        QFETCH(QString, serverHost);
        QFETCH(QString, expected);
        QCOMPARE(MediaLogoutCopy(stored, serverHost, media), expected);
    }

    void splitRows_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows"); // "index:text"
        // The separator is a lowercase <br/>. Empty pieces produce no row but still take an index.
        // For example, "a<br/><br/>b<br/>" splits into a, empty, b, empty, which gives rows 0:a
        // and 2:b.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one row without separator") << "a,b" << QStringList{"0:a,b"};
        QTest::newRow("empty pieces counted") << "a<br/><br/>b<br/>" << QStringList{"0:a", "2:b"};
        QTest::newRow("leading separator") << "<br/>a" << QStringList{"1:a"};
        QTest::newRow("only separators") << "<br/><br/>" << QStringList{};
        QTest::newRow("case-sensitive separator") << "a<BR/>b" << QStringList{"0:a<BR/>b"};
        // A line break before the separator stays in its row; it is not trimmed.
        QTest::newRow("line break stays in the row") << "a\r\n<br/>b" << QStringList{"0:a\r\n", "1:b"};
    }

    void splitRows() {
        QFETCH(QString, answer);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const Row& r : SplitRows(answer))
            got.append(QString::number(r.index) + ':' + r.text);
        QCOMPARE(got, rows);
    }

    void loginAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        // The answers "-1", "-2" and "-3", and the empty answer, count as a failed login.
        QTest::newRow("-1") << "-1" << int(LoginAnswer::Failed) << "";
        QTest::newRow("-2") << "-2" << int(LoginAnswer::Failed) << "";
        QTest::newRow("-3") << "-3" << int(LoginAnswer::Failed) << "";
        QTest::newRow("empty") << "" << int(LoginAnswer::Failed) << "";
        // Any answer starting with "1" is good. The name is everything after the first comma, so
        // later commas stay in it.
        QTest::newRow("1 alone") << "1" << int(LoginAnswer::Good) << "";
        QTest::newRow("1 and a digit") << "12" << int(LoginAnswer::Good) << "";
        QTest::newRow("name") << QString::fromUtf8("1,王小明") << int(LoginAnswer::Good) << QString::fromUtf8("王小明");
        QTest::newRow("name with comma") << "1,Wang,Jr" << int(LoginAnswer::Good) << "Wang,Jr";
        QTest::newRow("comma, no name") << "1," << int(LoginAnswer::Good) << "";
        // Anything else, such as "-12", "-1" with a line break, a leading blank or an HTML page,
        // counts as not reached.
        QTest::newRow("-1 and a digit") << "-12" << int(LoginAnswer::Unreachable) << "";
        QTest::newRow("-1 and a line break") << "-1\r\n" << int(LoginAnswer::Unreachable) << "";
        QTest::newRow("leading blank") << " 1,x" << int(LoginAnswer::Unreachable) << "";
        QTest::newRow("error page") << "<html><body>404</body></html>" << int(LoginAnswer::Unreachable) << "";
    }

    void loginAnswer() {
        QFETCH(QString, answer);
        QFETCH(int, kind);
        QFETCH(QString, name);
        const LoginAnswer a = ReadLoginAnswer(answer);
        QCOMPARE(int(a.kind), kind);
        QCOMPARE(a.name, name);
    }

    void classRowsAndKeys_data() {
        QTest::addColumn<ClassRowCase>("c");
        // The key is the text before the first comma and the name is the next field. The key then
        // splits on semicolons into the group and the class.
        QTest::newRow("class") << ClassRowCase{.row = QString::fromUtf8("G1;C1,數學"),
                                               .isRow = true,
                                               .key = "G1;C1",
                                               .name = QString::fromUtf8("數學"),
                                               .isKey = true,
                                               .groupId = "G1",
                                               .classId = "C1"};
        // Fields after the name, and parts of the key after the class, are ignored.
        QTest::newRow("extra fields ignored") << ClassRowCase{.row = "G1;C1;X,Math,9",
                                                              .isRow = true,
                                                              .key = "G1;C1;X",
                                                              .name = "Math",
                                                              .isKey = true,
                                                              .groupId = "G1",
                                                              .classId = "C1"};
        // A row without a comma is not a class row. A key without a semicolon still makes a row,
        // but reads as no group and class.
        QTest::newRow("no comma: skipped") << ClassRowCase{.row = "G1;C1", .isRow = false, .isKey = false};
        QTest::newRow("key without semicolon")
            << ClassRowCase{.row = "G1,Math", .isRow = true, .key = "G1", .name = "Math", .isKey = false};
        QTest::newRow("empty name") << ClassRowCase{
            .row = "G;C,", .isRow = true, .key = "G;C", .name = "", .isKey = true, .groupId = "G", .classId = "C"};
    }

    void classRowsAndKeys() {
        QFETCH(ClassRowCase, c);
        const auto r = ReadClassRow(c.row);
        QCOMPARE(r.has_value(), c.isRow);
        if (!r)
            return;
        QCOMPARE(r->key, c.key);
        QCOMPARE(r->name, c.name);
        const auto k = ReadClassKey(r->key);
        QCOMPARE(k.has_value(), c.isKey);
        if (k) {
            QCOMPARE(k->groupId, c.groupId);
            QCOMPARE(k->classId, c.classId);
        }
    }

    void weekRows() {
        // The first four fields give title, class, week and status; the later ones are ignored.
        const auto w = ReadWeekRow(QString::fromUtf8("第3週,C9,31,2,x,y"));
        QVERIFY(w);
        QCOMPARE(w->title, QString::fromUtf8("第3週"));
        QCOMPARE(w->classId, QStringLiteral("C9"));
        QCOMPARE(w->weekId, QStringLiteral("31"));
        QCOMPARE(w->status, QStringLiteral("2"));
        // Three fields are too few for a week row.
        QVERIFY(!ReadWeekRow("a,C9,31"));
    }

    void weekStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("watchable");
        QTest::addColumn<bool>("madeUp");
        // Only 2, 3 and 5 can be made up. 1, 4 and 6 cannot be watched, while 7, empty and
        // anything else can.
        QTest::newRow("1") << "1" << false << false;
        QTest::newRow("2") << "2" << true << true;
        QTest::newRow("3") << "3" << true << true;
        QTest::newRow("4") << "4" << false << false;
        QTest::newRow("5") << "5" << true << true;
        QTest::newRow("6") << "6" << false << false;
        QTest::newRow("7") << "7" << true << false;
        QTest::newRow("empty") << "" << true << false;
        // " 1" does not match "1", because statuses are compared as exact text.
        QTest::newRow("blank before 1") << " 1" << true << false;
    }

    void weekStatus() {
        QFETCH(QString, status);
        QFETCH(bool, watchable);
        QFETCH(bool, madeUp);
        QCOMPARE(IsWatchable(status), watchable);
        QCOMPARE(CanBeMadeUp(status), madeUp);
    }

    void discRows_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("movieFile"); // empty: not a part row
        // The second field must be plain decimal digits, and the row needs at least three fields.
        // The file name is that field plus ".mp4", with leading zeros kept.
        QTest::newRow("part") << "x,5,y"
                              << "5.mp4";
        QTest::newRow("more fields") << "x,70,y,z"
                                     << "70.mp4";
        QTest::newRow("two fields") << "x,5"
                                    << "";
        QTest::newRow("id not numeric") << "x,5a,y"
                                        << "";
        QTest::newRow("empty id") << "x,,y"
                                  << "";
        // The id names the file asked for: a whole decimal number, nothing else.
        QTest::newRow("leading zeros") << "x,007,y"
                                       << "007.mp4";
        // Blanks, signs, fractions and exponents all reject the row, even where the text would
        // still read as a number.
        QTest::newRow("blank before") << "x, 3,y"
                                      << "";
        QTest::newRow("blank after") << "x,3 ,y"
                                     << "";
        QTest::newRow("sign") << "x,+3,y"
                              << "";
        QTest::newRow("negative") << "x,-3,y"
                                  << "";
        QTest::newRow("fraction") << "x,3.5,y"
                                  << "";
        QTest::newRow("exponent") << "x,1e309,y"
                                  << "";
    }

    void discRows() {
        QFETCH(QString, row);
        QFETCH(QString, movieFile);
        const auto d = ReadDiscRow(row);
        QCOMPARE(d ? d->movieFile() : QString(), movieFile);
    }

    // The index comes from SplitRows and counts the empty piece. The second part is therefore
    // numbered 2, not 1.
    void partsTakeTheirIndexAmongAllPieces() {
        QStringList parts;
        for (const Row& r : SplitRows("a,5,b<br/><br/>a,7,b"))
            parts.append(QString::number(r.index) + ':' + ReadDiscRow(r.text)->movieFile());
        QCOMPARE(parts, (QStringList{"0:5.mp4", "2:7.mp4"}));
    }

    void isNumeric_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        // Accepted: surrounding blanks, tabs and line breaks, a single sign, a decimal point with
        // digits on either side, and an exponent with digits.
        for (const char* yes : {"12", " 12 ", "-3", "+3", "1.5", ".5", "5.", "1e3", "1E-3", "0", "12\r\n", "\t7"})
            QTest::newRow(yes) << yes << true;
        // Rejected: empty or blank text, letters after digits, an exponent or point without
        // digits, an inner blank, hex, thousands separators and doubled signs.
        for (const char* no : {"", " ", "abc", "12a", "1e", ".", "-", "1 2", "0x10", "1,000", "--1"})
            QTest::newRow(no) << no << false;
    }

    void isNumeric() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumeric(text), numeric);
    }

    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // LeadingNumber skips leading blanks and blanks between digits, so "3 1" reads as 31. It
        // stops at the first character that cannot continue the number and returns 0 when there is
        // none.
        QTest::newRow("plain") << "31" << 31.0;
        QTest::newRow("then letters") << " 31abc" << 31.0;
        QTest::newRow("blanks inside") << "3 1" << 31.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign") << "-5" << -5.0;
        QTest::newRow("fraction") << "3.5x" << 3.5;
        QTest::newRow("exponent") << "1e2" << 100.0;
        // An exponent with no digits after it is dropped: "12e" reads as 12.
        QTest::newRow("exponent never started") << "12e" << 12.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("design caption") << "lblWeekID" << 0.0;
    }

    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }
};

// No windows are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
