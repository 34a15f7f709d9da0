// The start-up state, the tenant table, the main window's load and the small shared helpers.
#include "Entry.h"
#include "MainWindowFixture.h"
#include "PagePaths.h"
#include "TestSupport.h"

#include "mainwindow/TenantTable.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmTemp.h"
#include "platform/BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/Screen.h"
#include "playback/frmWater.h"
#include "service/mShortCut.h"
#include "startup/Module1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <ctime>

using namespace Module1;

namespace {
// Counts the paints of one window.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window) { window->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The processor time of the whole process so far, in seconds, every thread counted.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
} // namespace

// What a school code sets up at load. Unnamed fields: a six-digit student number, the filter of
// finished lessons shown, and the default notes of the panels.
struct TenantCase {
    QString code{};
    QString host{}; // ServerHost
    QString exe{};  // TenantExeName
    int length = 6; // StudentNoLength
    bool filter = true;
    QString title{};
    QString deviceNote = TenantTable::defaultDeviceNote; // lblDeviceError2
    QString note3 = TenantTable::defaultPointNote2b;     // lblPointPS2b
};
Q_DECLARE_METATYPE(TenantCase)

class TestStartup : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<MemorySettings> settings_;

    // Unloads every window that a test left loaded.
    static void unloadAll() {
        const QList<Form*> forms = Forms::loaded();
        for (Form* f : forms)
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the main window's load for a school code and returns the window.
    frmMain* loadFor(const QString& code) {
        SchoolCode = code;
        BranchCode.clear();
        AppVersion = QStringLiteral("1.3.5");
        ServerHost.clear();
        TenantExeName.clear();
        auto* w = new frmMain();
        w->Load();
        return w;
    }

private slots:
    void initTestCase() {
        Forms::setOnLastUnloaded({});
        catchProgramEnd();
    }

    void init() {
        settings_ = std::make_shared<MemorySettings>();
        SettingsStore::install(settings_);
        buildSettings() = defaultBuildSettings();
        buildSettings().schoolServerHost.clear();
    }

    void cleanup() {
        unloadAll();
        SettingsStore::install(nullptr);
    }

    // The libraries that only a request or a player needs are loaded then, not at the start. First
    // of the cases, so that no window of this run has been painted yet.
    void startMapsNoTransportOrPlayer_data() {
        QTest::addColumn<QString>("library");
        QTest::newRow("libcurl") << "/libcurl";
        QTest::newRow("Qt Multimedia") << "/libQt6Multimedia";
        QTest::newRow("HTTP module") << "/libkestrova_http.so";
        QTest::newRow("player module") << "/libkestrova_players.so";
    }
    void startMapsNoTransportOrPlayer() {
        QFETCH(QString, library);
        FakeMessageBox box;
        Main();
        auto* main = Forms::find<frmMain>();
        QVERIFY(main && main->picLogin->Visible());
        QVERIFY2(!libraryMapped(library.toLocal8Bit()), qPrintable(library + QStringLiteral(" is mapped")));
    }

    // Once the login panel has shown, the transport is loaded while the student types.
    void transportLoadedAfterTheFirstPaint() {
        FakeMessageBox box;
        Main();
        auto* main = Forms::find<frmMain>();
        QVERIFY(main && QTest::qWaitForWindowExposed(main));
        QTRY_VERIFY_WITH_TIMEOUT(libraryMapped("/libkestrova_http.so"), 10000);
    }

    // The window takes its size in steps as it shows (its design size, then maximised): the
    // background is painted once, at the size that the window has at its first paint. The skin's
    // pictures of the login panel and its fields are decoded then too, not before.
    void backgroundPaintedAtTheFirstPaint_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("skinPictures");
        QTest::newRow("common look") << "L392" << QStringList{"PicBoxCommon", "imgLoginBoxCommon"};
        QTest::newRow("L374") << "L374" << QStringList{"imgLoginBoxWhite"};
    }
    void backgroundPaintedAtTheFirstPaint() {
        QFETCH(QString, code);
        QFETCH(QStringList, skinPictures);
        forgetDecodedPictures();
        frmMain* w = loadFor(code);
        const PaintCount count(w);
        w->Show();
        QVERIFY(w->Picture().isNull());
        for (const QString& name : skinPictures)
            QVERIFY2(!decodedPictures().contains(name), qPrintable(name + QStringLiteral(" decoded before the paint")));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (const QString& name : skinPictures)
            QVERIFY2(decodedPictures().contains(name), qPrintable(name + QStringLiteral(" not decoded at the paint")));
        // The paint that shows the background is the only one: it does not ask for another.
        QTest::qWait(50);
        QCOMPARE(count.paints, 1);
        const PictureBox* canvas = Forms::find<frmTemp>()->Picture2;
        QVERIFY(!w->Picture().isNull());
        QCOMPARE(w->Picture().size(), canvas->size()); // the size the last layout run gave the canvas
        QCOMPARE(w->Picture().cacheKey(), canvas->Picture().cacheKey());
    }

    void mainSetsTheStartUpState_data() {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("expectedCode");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("school build") << "L392"
                                      << ""
                                      << "L392"
                                      << "PandryKestrova";
        QTest::newRow("branch build") << "L392"
                                      << "6094"
                                      << "W6094"
                                      << "Quzelvire";
        QTest::newRow("other branch") << "L392"
                                      << "1234"
                                      << "W1234"
                                      << "TolvaneKestrova";
    }
    void mainSetsTheStartUpState() {
        QFETCH(QString, school);
        QFETCH(QString, branch);
        QFETCH(QString, expectedCode);
        QFETCH(QString, expectedTitle);
        FakeMessageBox box;
        buildSettings().schoolCode = school;
        buildSettings().branchCode = branch;
        Main();
        QCOMPARE(SchoolCode, expectedCode);
        QCOMPARE(BranchCode, branch);
        QCOMPARE(AppVersion, QStringLiteral(KESTROVA_VERSION));
        QVERIFY(ServerCheckEnabled);
        QVERIFY(ShowWeekNotes);
        QVERIFY(!InClassEdition);
        auto* main = Forms::find<frmMain>();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), expectedTitle);
        QVERIFY(main->picLogin->Visible());
        QVERIFY(!main->picClass->Visible());
        QVERIFY(IsFormLoaded(QStringLiteral("frmTemp")));
        QVERIFY(IsFormLoaded(QStringLiteral("frmWater")));
        QVERIFY(!Forms::find<frmWater>()->isVisible());
        QVERIFY(!Forms::find<frmTemp>()->isVisible());
        QCOMPARE(main->lblVersion->Caption(), QStringLiteral("版本: " KESTROVA_VERSION));
        QVERIFY(box.shown().isEmpty());
    }

    void tenantSettings_data() {
        QTest::addColumn<TenantCase>("c");
        QTest::newRow("L392") << TenantCase{
            .code = "L392", .host = "203.0.113.92", .exe = "Pandry_DVD.exe", .title = "PandryKestrova"};
        QTest::newRow("L310") << TenantCase{
            .code = "L310", .host = "192.0.2.10:8080", .exe = "", .title = "TolvaneKestrova"};
        QTest::newRow("L358") << TenantCase{
            .code = "L358", .host = "192.0.2.58", .exe = "Olvenor_DVD.exe", .title = "OlvenorKestrova"};
        QTest::newRow("W6094") << TenantCase{.code = "W6094",
                                             .host = "qzweb.vorlix.example",
                                             .exe = "QZWeb_DVD.exe",
                                             .length = 7,
                                             .filter = false,
                                             .title = "Quzelvire"};
        QTest::newRow("W1234") << TenantCase{.code = "W1234",
                                             .host = "qzweb.vorlix.example",
                                             .exe = "QZWeb_DVD.exe",
                                             .length = 7,
                                             .filter = false,
                                             .title = "TolvaneKestrova"};
        QTest::newRow("W alone") << TenantCase{.code = "W",
                                               .host = "qzweb.vorlix.example",
                                               .exe = "QZWeb_DVD.exe",
                                               .length = 7,
                                               .filter = false,
                                               .title = "TolvaneKestrova"};
        QTest::newRow("lower-case l392") << TenantCase{
            .code = "l392", .host = "192.168.50.10:8080", .exe = "QZ_DVD.exe", .title = "TolvaneKestrova"};
        QTest::newRow("lower-case w6094") << TenantCase{
            .code = "w6094", .host = "192.168.50.10:8080", .exe = "QZ_DVD.exe", .title = "TolvaneKestrova"};
        QTest::newRow("L451") << TenantCase{.code = "L451",
                                            .host = "192.0.2.51",
                                            .exe = "Fendral_DVD.exe",
                                            .title = "FendralKestrova",
                                            .deviceNote = "(電腦共2台)",
                                            .note3 = ""};
    }
    void tenantSettings() {
        QFETCH(TenantCase, c);
        FakeMessageBox box;
        settings_->values.insert(QStringLiteral("vorlix/frmmain/shortcut"), QStringLiteral("1"));
        frmMain* w = loadFor(c.code);
        QCOMPARE(ServerHost, c.host);
        QCOMPARE(TenantExeName, c.exe);
        QCOMPARE(int(StudentNoLength), c.length);
        QCOMPARE(w->chkShowOK->Visible(), c.filter);
        QCOMPARE(w->imgShowOK->Visible(), c.filter);
        QCOMPARE(w->chkShowOK->Value(), 1); // a hidden filter stays on
        QCOMPARE(w->windowTitle(), c.title);
        QVERIFY(w->lblStatusName->Caption().startsWith(c.title + QStringLiteral(" TEL: (")));
        QVERIFY(w->ContactText.contains(QStringLiteral(" TEL: (")));
        QCOMPARE(w->lblDeviceError2->Caption(), c.deviceNote);
        QCOMPARE(w->lblPointPS2b->Caption(), c.note3);
        QCOMPARE(w->MediaHost, buildSettings().mediaHost);
        QVERIFY(box.shown().isEmpty());
    }

    // Every difference of a school comes from its server row: the desktop shortcut of L358, the
    // looks of L358 and L374, the class notice of L451 and L310, the session limits of L451. Codes
    // are compared exactly: a longer code, a lower-case one and a "W" code take none of them.
    void schoolDifferences_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<qint64>("loginLimit"); // -1: no limits
        QTest::addColumn<qint64>("lessonLimit");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("loginBox");
        QTest::addColumn<QStringList>("rowPictures"); // released, pressed, column header
        const QStringList codes = {"L310", "L374", "L439", "M580",  "L358", "L427", "L451", "L392",  "L415", "L342",
                                   "L326", "L386", "L463", "W6094", "W451", "X000", "l358", "L4510", "L45",  ""};
        for (const QString& code : codes) {
            const bool l358 = code == QLatin1String("L358");
            const bool l374 = code == QLatin1String("L374");
            const bool l451 = code == QLatin1String("L451");
            QTest::newRow(code.isEmpty() ? "empty" : qPrintable(code))
                << code << l358 << (l451 || code == QLatin1String("L310")) << qint64(l451 ? 361 : -1)
                << qint64(l451 ? 300 : -1)
                << (l358   ? "PicL358"
                    : l374 ? "PicL374"
                           : "PicCommon")
                << (l358 || l374 ? "imgLoginBoxWhite" : "imgLoginBoxCommon")
                << (l358 ? QStringList{"imgGoUp_L358", "imgGoDown_L358", "imgBigL358"} : QStringList{"", "", ""});
        }
    }
    void schoolDifferences() {
        QFETCH(QString, code);
        QFETCH(bool, shortcut);
        QFETCH(bool, notice);
        QFETCH(qint64, loginLimit);
        QFETCH(qint64, lessonLimit);
        QFETCH(QString, background);
        QFETCH(QString, loginBox);
        QFETCH(QStringList, rowPictures);
        const TenantTable::ServerRow& row = TenantTable::serverRow(code);
        QCOMPARE(row.desktopShortcut.has_value(), shortcut);
        QCOMPARE(row.classNotice, notice);
        QCOMPARE(row.sessionLimits ? row.sessionLimits->afterLogin : -1, loginLimit);
        QCOMPARE(row.sessionLimits ? row.sessionLimits->afterConfirmation : -1, lessonLimit);
        QCOMPARE(row.look.background, background);
        QCOMPARE(row.look.skin.loginBox, loginBox);
        QCOMPARE(row.look.skin.panelPicture.isEmpty(), loginBox == QLatin1String("imgLoginBoxWhite"));
        QCOMPARE((QStringList{row.look.rowButtonUp, row.look.rowButtonDown, row.look.rowHeader}), rowPictures);
    }

    // The texts of every row of both lookups in the school's words: a title, a status line of the
    // title, " TEL: " and a telephone with its area code in brackets, a contact text of a name,
    // " TEL: " and the telephone (the service provider's for W6094), and the notes of the panels.
    void tenantTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("contactName");
        QTest::addColumn<QString>("telephoneOf"); // "school", "provider" or "both" (the default texts)
        QTest::addColumn<bool>("l451Notes");
        const struct {
            const char* code;
            const char* title;
            const char* name;
        } schools[] = {{"L374", "AverinKestrova", "艾維林文理補習班"}, {"L439", "CorvelKestrova", "柯維爾升學補習班"},
                       {"M580", "MistraKestrova", "米斯卓數理補習班"}, {"L358", "OlvenorKestrova", "奧維諾文理補習班"},
                       {"L427", "ZuppinKestrova", "卓品升學補習班"},   {"L451", "FendralKestrova", "芬卓爾文理補習班"},
                       {"L392", "PandryKestrova", "潘卓文理補習班"},   {"L342", "SelboKestrova", "賽爾柏數理補習班"},
                       {"L326", "QivKestrova", "祺維升學補習班"},      {"L415", "RuvikKestrova", "如維克文理補習班"},
                       {"L386", "GorvinKestrova", "高文升學補習班"},   {"L463", "LussetKestrova", "露賽特數理補習班"}};
        for (const auto& school : schools)
            QTest::newRow(school.code) << school.code << QString::fromUtf8(school.title)
                                       << QString::fromUtf8(school.name) << "school"
                                       << (QLatin1String(school.code) == QLatin1String("L451"));
        QTest::newRow("W6094") << "W6094"
                               << "Quzelvire"
                               << "Quzel"
                               << "provider" << false;
        QTest::newRow("L310") << "L310"
                              << "TolvaneKestrova"
                              << "Tolvane"
                              << "both" << false;
        QTest::newRow("W1234") << "W1234"
                               << "TolvaneKestrova"
                               << "Tolvane"
                               << "both" << false;
        QTest::newRow("an unknown code") << "L999"
                                         << "TolvaneKestrova"
                                         << "Tolvane"
                                         << "both" << false;
    }
    void tenantTexts() {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, contactName);
        QFETCH(QString, telephoneOf);
        QFETCH(bool, l451Notes);
        settings_->values.insert(QStringLiteral("vorlix/frmmain/shortcut"), QStringLiteral("1"));
        frmMain* w = loadFor(code);
        QCOMPARE(w->windowTitle(), title);
        const QString status = w->lblStatusName->Caption();
        QVERIFY2(status.startsWith(title + QStringLiteral(" TEL: ")), qPrintable(status));
        const QString telephone = status.mid(title.size() + 6);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\(0\\d\\)\\d{4}-\\d{4}$")).match(telephone).hasMatch(),
                 qPrintable(telephone));
        const QString provider = QStringLiteral("(02)2790-5566");
        QCOMPARE(telephone == provider, telephoneOf == QLatin1String("both"));
        QCOMPARE(w->ContactText, contactName + QStringLiteral(" TEL: ") +
                                     (telephoneOf == QLatin1String("school") ? telephone : provider));
        QCOMPARE(w->lblDeviceError2->Caption(),
                 l451Notes ? QStringLiteral("(電腦共2台)") : QStringLiteral("(電腦或手機或平板共2台)"));
        const QStringList notes{w->lblPointPS1->Caption(), w->lblPointPS2a->Caption(), w->lblPointPS2b->Caption()};
        if (l451Notes)
            QCOMPARE(notes,
                     (QStringList{QStringLiteral("註：1. 同一堂課扣完點數後，必須於【5小時內看完整堂課程】，"),
                                  QStringLiteral("2. 只能從2台固定設備登入，第3台將無法順利登入。"), QString()}));
        else
            QCOMPARE(notes, (QStringList{QStringLiteral("註：1. 同一堂課扣完點數後，必須於補習班規定使用時間內看完，"),
                                         QStringLiteral("2. 只能從2台固定設備(電腦或手機或平板共2台)登入，"),
                                         QStringLiteral("第3台將無法順利登入。")}));
    }

    void l451NotesAndTitleTexts() {
        frmMain* w = loadFor(QStringLiteral("L451"));
        QCOMPARE(w->lblPointPS1->Caption(),
                 QStringLiteral("註：1. 同一堂課扣完點數後，必須於【5小時內看完整堂課程】，"));
        QCOMPARE(w->lblPointPS2a->Caption(), QStringLiteral("2. 只能從2台固定設備登入，第3台將無法順利登入。"));
        unloadAll();
        w = loadFor(QStringLiteral("W6094"));
        // W6094's contact carries the service provider's telephone, its status the school's own.
        const TenantTable::TitleRow dflt = TenantTable::titleRow(QStringLiteral("L310"));
        QVERIFY(w->ContactText.endsWith(dflt.contactText.section(QStringLiteral(" TEL: "), 1)));
        QVERIFY(!w->lblStatusName->Caption().endsWith(dflt.contactText.section(QStringLiteral(" TEL: "), 1)));
    }

    void buildServerReplacesTheTableAddress() {
        buildSettings().schoolServerHost = QStringLiteral("127.0.0.1:18080");
        loadFor(QStringLiteral("L310"));
        QCOMPARE(ServerHost, QStringLiteral("127.0.0.1:18080"));
        QCOMPARE(TenantExeName, QString());
    }

    void shortcutOncePerUser_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("flagBefore");
        QTest::addColumn<bool>("desktopExists");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("flagAfter");
        QTest::newRow("L358 first start") << "L358"
                                          << "" << true << true << "1";
        QTest::newRow("L358 flag set") << "L358"
                                       << "1" << true << false << "1";
        QTest::newRow("L358 flag other") << "L358"
                                         << "x" << true << false << "x";
        QTest::newRow("L358 no desktop") << "L358"
                                         << "" << false << false << "1";
        QTest::newRow("L392") << "L392"
                              << "" << true << false << "";
    }
    void shortcutOncePerUser() {
        QFETCH(QString, code);
        QFETCH(QString, flagBefore);
        QFETCH(bool, desktopExists);
        QFETCH(bool, made);
        QFETCH(QString, flagAfter);
        TempHome home;
        if (desktopExists)
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
        if (!flagBefore.isEmpty())
            settings_->values.insert(QStringLiteral("vorlix/frmmain/shortcut"), flagBefore);
        FakeMessageBox box;
        loadFor(code);
        const QString launcher = home.path() + QStringLiteral("/Desktop/OlvenorKestrova.desktop");
        QCOMPARE(QFile::exists(launcher), made);
        QCOMPARE(settings_->values.value(QStringLiteral("vorlix/frmmain/shortcut")), flagAfter);
        QVERIFY(box.shown().isEmpty());
        if (made) {
            QFile f(launcher);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QVERIFY(
                text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() + QLatin1Char('"')));
            QVERIFY(
                text.contains(QStringLiteral("Path=") + QCoreApplication::applicationDirPath() + QLatin1Char('\n')));
            QVERIFY(!text.contains(QStringLiteral("Comment")));
            QVERIFY(f.permissions() & QFile::ExeOwner);
        }
    }

    void shortcutFailureIsIgnoredAndFlagged() {
        TempHome home;
        // The launcher's name is taken by a folder, so it cannot be written: the load goes on
        // silently and the flag is still set.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Desktop/OlvenorKestrova.desktop")));
        FakeMessageBox box;
        frmMain* w = loadFor(QStringLiteral("L358"));
        QVERIFY(w->IsLoaded());
        QCOMPARE(settings_->values.value(QStringLiteral("vorlix/frmmain/shortcut")), QStringLiteral("1"));
        QVERIFY(box.shown().isEmpty());
    }

    void shortcutNameFollowsTheCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::newRow("design caption") << "繁"
                                        << "OlvenorKestrova.desktop";
        QTest::newRow("other caption") << "简"
                                       << "Olvenor_DVD.desktop";
        QTest::newRow("empty caption") << ""
                                       << "Olvenor_DVD.desktop";
    }
    void shortcutNameFollowsTheCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, file);
        TempHome home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
        mShortCut::CreateDesktopShortcut(
            TenantTable::serverRow(QStringLiteral("L358")).desktopShortcut->forCaption(caption));
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/Desktop/") + file));
        QCOMPARE(QDir(home.path() + QStringLiteral("/Desktop")).entryList(QDir::Files).size(), 1);
    }

    void documentsFolder() {
        TempHome home;
        QCOMPARE(mShortCut::GetMyDocumentsPath(), QString());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        QCOMPARE(mShortCut::GetMyDocumentsPath(), home.path() + QStringLiteral("/Documents"));
    }

    void settingsStoreNeverEndsTheStart_data() {
        QTest::addColumn<bool>("failReads");
        QTest::addColumn<bool>("failWrites");
        QTest::addColumn<bool>("made");
        QTest::newRow("cannot be read: the shortcut left alone") << true << false << false;
        QTest::newRow("cannot be written: the shortcut made, no flag") << false << true << true;
        QTest::newRow("neither") << true << true << false;
    }
    void settingsStoreNeverEndsTheStart() {
        QFETCH(bool, failReads);
        QFETCH(bool, failWrites);
        QFETCH(bool, made);
        TempHome home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
        settings_->failReads = failReads;
        settings_->failWrites = failWrites;
        FakeMessageBox box;
        frmMain* w = nullptr;
        try {
            w = loadFor(QStringLiteral("L358"));
        } catch (const ProgramEnded&) {
            QFAIL("the start ended");
        }
        QVERIFY(w->IsLoaded());
        QVERIFY(box.shown().isEmpty());
        QCOMPARE(QFile::exists(home.path() + QStringLiteral("/Desktop/OlvenorKestrova.desktop")), made);
        QVERIFY(settings_->values.isEmpty());
    }

    void loadErrorEndsTheProgram() {
        // The load itself fails (here the memory runs out while the shortcut flag is read, which is
        // no error of the settings store): ":" and the description, critical icon, then the end.
        struct Exhausted : MemorySettings {
            QString get(const QString&, const QString&, const QString&, const QString&) override {
                throw std::bad_alloc();
            }
        };
        SettingsStore::install(std::make_shared<Exhausted>());
        FakeMessageBox box;
        bool ended = false;
        try {
            loadFor(QStringLiteral("L358"));
        } catch (const ProgramEnded&) {
            ended = true;
        }
        QVERIFY(ended);
        QCOMPARE(box.shown().size(), 1);
        QCOMPARE(box.shown().at(0).prompt, QStringLiteral(":std::bad_alloc"));
        QCOMPARE(box.shown().at(0).style, MsgStyle::vbCritical);
        QCOMPARE(box.shown().at(0).title, QString());
    }

    void waitSecondsDispatchesAndEnds() {
        ClockGuard clock(std::make_shared<FakeClock>());
        clock->setStepPerReading(0.01);
        int fired = 0;
        QTimer::singleShot(0, [&] { ++fired; });
        QVERIFY(WaitSeconds(0.5f));
        QCOMPARE(fired, 1);
        // 0.5 s at 0.01 s a reading: some fifty readings, not fewer.
        QVERIFY(clock->now() >= QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0, 500)));
    }

    // On the system clock a wait sleeps until a message or its time comes: it ends after its time,
    // lets the timers run meanwhile, and costs next to no processor time.
    void waitSleepsOnTheSystemClock_data() {
        QTest::addColumn<bool>("failedLogin");
        QTest::newRow("WaitSeconds(1.5)") << false;
        QTest::newRow("the failed login's error picture") << true;
    }
    void waitSleepsOnTheSystemClock() {
        QFETCH(bool, failedLogin);
        std::unique_ptr<MainWindowFixture> f;
        if (failedLogin) {
            f = std::make_unique<MainWindowFixture>();
            f->server.answer(Page::Login, "-1");
        }
        Clock::install(nullptr);
        int ticks = 0;
        int ticksWithPicture = 0;
        QTimer timer;
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (f && f.get()->window()->fraError->Visible())
                ++ticksWithPicture;
        });
        timer.start();
        const double cpuBefore = processorSeconds();
        // Measured on the clock that the wait counts on: the system clock may run a little apart
        // from the monotonic one while the machine's time is being corrected.
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
        if (failedLogin)
            f->type(QStringLiteral("123456"), QStringLiteral("9999"));
        else
            QVERIFY(WaitSeconds(1.5f));
        const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - startedAt;
        const double cpu = processorSeconds() - cpuBefore;
        timer.stop();
        QVERIFY2(elapsed >= 1500 && elapsed < 2000, qPrintable(QString::number(elapsed)));
        QVERIFY2(cpu < 0.15, qPrintable(QString::number(cpu)));
        QVERIFY2(ticks >= 13, qPrintable(QString::number(ticks)));
        if (failedLogin) {
            QVERIFY2(ticksWithPicture >= 13, qPrintable(QString::number(ticksWithPicture)));
            QVERIFY(!f->window()->fraError->Visible());
            QCOMPARE(f->window()->lblErrCount->Caption(), QStringLiteral("1"));
        }
    }

    // A modal window's wait ends with its own hide or unload, before anything that comes later runs.
    void modalWaitEndsAtTheHide_data() {
        QTest::addColumn<bool>("unload");
        QTest::newRow("hidden") << false;
        QTest::newRow("unloaded") << true;
    }
    void modalWaitEndsAtTheHide() {
        QFETCH(bool, unload);
        auto* window = new Form(QStringLiteral("frmModal"));
        bool laterRan = false;
        QObject later; // what comes later goes with the test
        QTimer::singleShot(0, [&] {
            if (unload)
                window->Unload();
            else
                window->Hide();
            QTimer::singleShot(5, &later, [&] { laterRan = true; });
        });
        QVERIFY(window->ShowModal());
        QVERIFY(!laterRan);
        QCOMPARE(window->IsLoaded(), !unload);
        if (!unload)
            window->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void waitSecondsKeepsMillisecondsAllDay_data() {
        QTest::addColumn<QTime>("start");
        QTest::newRow("morning") << QTime(10, 0, 0);
        QTest::newRow("23:00") << QTime(23, 0, 0);
        QTest::newRow("23:00:00.003") << QTime(23, 0, 0, 3);
        QTest::newRow("23:00:00.004") << QTime(23, 0, 0, 4);
        QTest::newRow("23:59:00.003") << QTime(23, 59, 0, 3);
    }
    // Late in the day a clock reading in single precision moves in steps of about 8 ms.
    void waitSecondsKeepsMillisecondsAllDay() {
        QFETCH(QTime, start);
        const QDateTime from(QDate(2026, 12, 16), start);
        ClockGuard clock(std::make_shared<FakeClock>(from));
        clock->setStepPerReading(0.001);
        QVERIFY(WaitSeconds(0.03f));
        // The first reading past 30 ms ends it; the clock has moved on by one more reading.
        const qint64 elapsed = from.msecsTo(clock->now());
        QVERIFY2(elapsed >= 31 && elapsed <= 32, qPrintable(QString::number(elapsed)));
    }

    void waitSecondsEndsAtMidnight() {
        ClockGuard clock(std::make_shared<FakeClock>(QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59, 900))));
        clock->setStepPerReading(0.05);
        QVERIFY(WaitSeconds(60.0f));
        // It ended just past midnight rather than after a minute.
        QVERIFY(clock->now() < QDateTime(QDate(2026, 12, 17), QTime(0, 0, 1)));
    }

    void isFormLoadedIsExact() {
        Forms::use<frmWater>();
        QVERIFY(IsFormLoaded(QStringLiteral("frmWater")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmwater")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWater ")));
        QVERIFY(!IsFormLoaded(QStringLiteral("frmVLCPlayer")));
        Forms::unload<frmWater>();
        QVERIFY(!IsFormLoaded(QStringLiteral("frmWater")));
    }

    void lastUnloadedWindowEndsTheRun() {
        int ended = 0;
        Forms::setOnLastUnloaded([&] { ++ended; });
        auto* water = Forms::use<frmWater>();
        auto* temp = Forms::use<frmTemp>();
        water->Unload();
        QCOMPARE(ended, 0); // a hidden window is still loaded
        temp->Unload();
        QCOMPARE(ended, 1);
        Forms::setOnLastUnloaded({});
    }
    // The panels that the login panel does not show are not made with its paint, but once the
    // student starts on the login (before the first press is handled, which still does what it
    // does) or once the window has painted nothing for a while; code that reaches one of them
    // sooner makes them then, with what the load gave them (hiddenPanelReachedBeforeThePaint).
    void hiddenPanelsMadeOnceTheLoginPanelHasShown_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("paintingMs"); // how long the window keeps painting after it showed
        QTest::newRow("a key typed") << "key" << 0;
        QTest::newRow("a click in the number field") << "click" << 0;
        QTest::newRow("the window quiet") << "" << 0;
        QTest::newRow("the window quiet once it stops painting") << "" << 600;
    }
    void hiddenPanelsMadeOnceTheLoginPanelHasShown() {
        QFETCH(QString, start);
        QFETCH(int, paintingMs);
        frmMain* w = loadFor(QStringLiteral("L392"));
        const auto made = [w] { return w->findChild<QWidget*>(QStringLiteral("picPoint")) != nullptr; };
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!made());
        QElapsedTimer painting;
        painting.start();
        while (painting.elapsed() < paintingMs) {
            w->update();
            QTest::qWait(40);
            QVERIFY2(!made(), "made while the window still paints");
        }
        if (start == QLatin1String("key")) {
            QTest::keyClick(w->txtSN, Qt::Key_1);
            QVERIFY(made());
            QCOMPARE(w->txtSN->Text(), QStringLiteral("1"));
        } else if (start == QLatin1String("click")) {
            QTest::mouseClick(w->txtSN, Qt::LeftButton);
            QVERIFY(made());
            QVERIFY(w->txtSN->hasFocus());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(made(), 5000);
        }
        for (const char* name : {"picClass", "picPoint", "picDeviceError", "picDisk", "lblGoSee(4)", "imgDisk(9)"})
            QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
        QVERIFY(!w->picClass->isVisible());
        QVERIFY(w->picLogin->isVisible());
    }
    void hiddenPanelReachedBeforeThePaint() {
        frmMain* w = loadFor(QStringLiteral("L451"));
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("picPoint")));
        QCOMPARE(w->lblPointPS2b->Caption(), QString()); // the school's own empty third line
        QCOMPARE(w->lblDeviceError2->Caption(), *TenantTable::serverRow(QStringLiteral("L451")).deviceNote);
        QVERIFY(w->lblGoSee[4]);
        QCOMPARE(w->lblGoSee[4]->parentWidget(), w->picClass.get());
        QVERIFY(!w->picClass->isVisibleTo(w));
    }

    // A pointer set while no window shows waits for the first window that shows.
    void pointerShownOnlyOverAWindow() {
        QVERIFY(!QApplication::overrideCursor());
        Screen::setMousePointer(MousePointer::vbHourglass);
        QCOMPARE(Screen::mousePointer(), MousePointer::vbHourglass);
        QVERIFY(!QApplication::overrideCursor());
        QWidget window;
        window.show();
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        Screen::setMousePointer(MousePointer::vbDefault);
        QVERIFY(!QApplication::overrideCursor());
        window.hide();
        Screen::setMousePointer(MousePointer::vbHourglass);
        Screen::setMousePointer(MousePointer::vbDefault);
        window.show();
        QVERIFY(!QApplication::overrideCursor());
    }

    // Each face name of the windows stands for an installed family, found once, by its own name.
    void faceNamesResolvedToInstalledFamilies() {
        installFontSubstitutions();
        const QStringList installed = QFontDatabase::families();
        for (const QString& face :
             {QStringLiteral("新細明體"), QStringLiteral("標楷體"), QStringLiteral("微軟正黑體")}) {
            QVERIFY2(installed.contains(installedFamily(face)), qPrintable(face));
            QCOMPARE(vbFont(face, 12).family(), installedFamily(face));
        }
        QCOMPARE(installedFamily(QStringLiteral("Arial")), QStringLiteral("Arial"));
    }

    // The names and sizes known at build time are those of the compiled pictures.
    void pictureSizesKnownAtBuildTime() {
        QStringList files = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
        for (QString& f : files)
            f.chop(4); // ".png"
        QStringList names = compiledPictureNames();
        names.sort();
        files.sort();
        QCOMPARE(names, files);
        for (const QString& name : names)
            QCOMPARE(compiledPictureSize(name), QImageReader(QStringLiteral(":/pictures/%1.png").arg(name)).size());
        QVERIFY(compiledPictureSize(QStringLiteral("nothing")).isEmpty());
    }

    // A picture decoded ahead on a worker thread is the picture the file holds.
    void pictureDecodedAhead() {
        forgetDecodedPictures();
        decodeAhead({QStringLiteral("PicCommon"), QStringLiteral("nothing"), QString()});
        const QImage ahead = compiledPicture(QStringLiteral("PicCommon")).toImage();
        QCOMPARE(ahead.size(), QSize(1262, 717));
        QCOMPARE(ahead, QImage(QStringLiteral(":/pictures/PicCommon.png")).convertToFormat(ahead.format()));
        QVERIFY(compiledPicture(QStringLiteral("nothing")).isNull());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
