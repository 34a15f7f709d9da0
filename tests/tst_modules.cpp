// The HTTP module and the player module, loaded on first use: a computer without them reports the
// missing part where it is needed, and the same program uses them once they are there.
#include "FakeServer.h"
#include "PagePaths.h"
#include "platform/MediaPlayerControl.h"
#include "platform/Modules.h"
#include "platform/PlayerComponents.h"
#include "platform/VbError.h"
#include "platform/VlcPluginControl.h"
#include "service/mWinhttp.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using Use = std::function<void(QWidget* parent)>;

// Each use runs with a throwaway parent widget. Here the GET to the fake server's session page
// must return the "1" that initTestCase set up, unless the module is missing and the call throws
// first.
Use httpGet(const QString& url) {
    return [url](QWidget*) { QCOMPARE(mWinhttp::HttpGet(url), QStringLiteral("1")); };
}
// QVERIFY fails the row if the factory hands back no player. A missing module is instead expected
// to throw before QVERIFY runs.
Use mediaPlayer() {
    return [](QWidget* parent) { QVERIFY(PlayerComponents::createMediaPlayer(parent)); };
}
Use vlcPlayer() {
    return [](QWidget* parent) { QVERIFY(PlayerComponents::createVlcPlugin(parent)); };
}
} // namespace
// Registering Use as a metatype is what lets QTest::addColumn and QFETCH carry the lambdas as row
// data.
Q_DECLARE_METATYPE(Use)

class TestModules : public QObject {
    Q_OBJECT

private:
    // Created in initTestCase. The _data slots run after it, so uses_data can already ask this
    // server for a URL.
    std::unique_ptr<FakeServer> server_;

    // Private and not a slot, so QtTest never runs it as a test on its own. Both data slots call
    // it, so the two tests share one row table. Each row pairs a use with the description its
    // VbError must carry.
    void uses_data() {
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("description");
        QTest::newRow("HttpGet") << httpGet(server_->url(Page::Session)) << "無法建立 HTTP 連線元件";
        QTest::newRow("Media Player") << mediaPlayer() << "無法建立 Media Player 播放元件";
        QTest::newRow("VLC player") << vlcPlayer() << "無法建立 VLC 播放元件";
    }

private slots:
    void initTestCase() {
        server_ = std::make_unique<FakeServer>();
        server_->answer(Page::Session, "1");
    }

    void modulesSitBesideTheProgram() {
        // build/tests/tst_modules and build/lib/kestrova, as bin/kestrova and lib/kestrova
        QCOMPARE(QDir(Modules::folder()).canonicalPath(),
                 QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/kestrova")).canonicalPath());
        QVERIFY(QFile::exists(Modules::folder() + QStringLiteral("/libkestrova_http.so")));
        QVERIFY(QFile::exists(Modules::folder() + QStringLiteral("/libkestrova_players.so")));
    }

    void missingModuleIsReportedWhereNeeded_data() { uses_data(); }
    void missingModuleIsReportedWhereNeeded() {
        QFETCH(Use, use);
        QFETCH(QString, description);
        // An empty temporary folder holds no module, so every use in the table finds nothing to
        // load.
        QTemporaryDir empty;
        Modules::setFolder(empty.path());
        QWidget parent;
        try {
            // The failed load logs a warning starting "cannot load ". Declaring it keeps it out of
            // the log, and QtTest fails the test if it never comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot load ")));
            use(&parent);
            // Reset before QFAIL, because QFAIL leaves the function at once and would otherwise
            // keep the empty folder for the tests that follow.
            Modules::setFolder({});
            QFAIL("the missing module was not reported");
        } catch (const VbError& e) {
            Modules::setFolder({});
            // The loader must report "cannot create", not some other error number.
            QCOMPARE(e.number(), vbErrCannotCreate);
            QCOMPARE(e.description(), description);
        }
    }

    void moduleIsUsedOnceThere_data() { uses_data(); }
    void moduleIsUsedOnceThere() {
        QFETCH(Use, use);
        QWidget parent;
        use(&parent);
    }

    // A folder that holds a library of the module's name without its entry point is no module.
    void libraryWithoutTheEntryIsNoModule() {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(Modules::folder() + QStringLiteral("/libkestrova_http.so"),
                            dir.filePath(QStringLiteral("libkestrova_none.so"))));
        Modules::setFolder(dir.path());
        QTest::ignoreMessage(QtWarningMsg, "libkestrova_none.so has no kestrova_entry");
        // The copy is a real library that loads, but it lacks the symbol being asked for. So entry
        // returns nullptr and logs the warning declared above.
        QCOMPARE(Modules::entry("libkestrova_none.so", "kestrova_entry"), nullptr);
        Modules::setFolder({});
    }
};

// QTEST_MAIN builds a full application object, which the widget parents of the player uses need.
QTEST_MAIN(TestModules)
#include "tst_modules.moc"
