// Opens the client for one school code against the demo school's servers on loopback and saves
// the whole screen at each panel of one lesson's road: the login, the class panel with the filter
// off, the points prompt and the parts panel. The demo data and the steps are fixed, so one run
// gives the same pictures as the next.
#include "DemoServer.h"

#include "mainwindow/frmMain.h"
#include "platform/AdapterList.h"
#include "platform/BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "platform/Settings.h"
#include "startup/Module1.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {
const char usage[] = "usage: screenshots SCHOOL_CODE PREFIX FOLDER\n"
                     "Saves FOLDER/PREFIX-login.png, -classes.png, -points.png and -parts.png.\n";

// The per-user settings live in memory for the run: no shortcut is made, nothing is kept.
class RunSettings : public SettingsStore {
public:
    QString get(const QString& app, const QString& section, const QString& key, const QString& fallback) override {
        return values_.value((app + QLatin1Char('/') + section + QLatin1Char('/') + key).toLower(), fallback);
    }
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override {
        values_.insert((app + QLatin1Char('/') + section + QLatin1Char('/') + key).toLower(), value);
    }

private:
    QHash<QString, QString> values_{{QStringLiteral("vorlix/frmmain/shortcut"), QStringLiteral("1")}};
};

bool fail(const char* what) {
    std::fprintf(stderr, "screenshots: %s\n", what);
    return false;
}

class Walk {
public:
    Walk(frmMain* window, QString folder, QString prefix)
        : w_(window), folder_(std::move(folder)), prefix_(std::move(prefix)) {}

    bool run() {
        settle(1500);
        if (!shot("login"))
            return false;

        w_->txtSN->setText(QStringLiteral("100001"));
        w_->txtPass->setText(QStringLiteral("1234")); // the fourth character signs in
        settle(800);
        if (!w_->SignedIn)
            return fail("the demo student could not sign in");
        w_->chkShowOK->setValue(0); // every week, so that the rows show each status
        settle(800);
        if (!shot("classes"))
            return false;

        QTest::mouseClick(w_->lblGoSee[1], Qt::LeftButton); // the second week, a lesson that costs a point
        settle(800);
        if (!w_->picPoint->isVisible())
            return fail("the points prompt did not open");
        if (!shot("points"))
            return false;

        QTest::mouseClick(w_->picPointOK, Qt::LeftButton);
        settle(800);
        if (!w_->picDisk->isVisible())
            return fail("the parts panel did not open");
        return shot("parts");
    }

private:
    static void settle(int ms) { QTest::qWait(ms); }

    bool shot(const char* panel) {
        const QString path =
            QDir(folder_).filePath(prefix_ + QLatin1Char('-') + QLatin1String(panel) + QStringLiteral(".png"));
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (screen.isNull() || !screen.save(path))
            return fail("the screen could not be saved");
        std::printf("%s\n", qPrintable(path));
        return true;
    }

    frmMain* w_;
    QString folder_;
    QString prefix_;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0); // a caret that does not blink: the same picture every run
    // The modules of the build tree: this program sits deeper in it than the client.
    Modules::setFolder(QStringLiteral(KESTROVA_MODULE_DIR));
    if (argc != 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    installFontSubstitutions();
    QDir().mkpath(QString::fromLocal8Bit(argv[3]));

    demo::Options options;
    options.schoolPort = 0;
    options.mediaPort = 0;
    options.videoFile = KESTROVA_SAMPLE_VIDEO;
    demo::DemoServer server(demo::loadDemoData(KESTROVA_DEMO_DATA), options);
    server.start();

    buildSettings() = defaultBuildSettings();
    buildSettings().schoolServerHost = QStringLiteral("127.0.0.1:%1").arg(server.schoolPort());
    buildSettings().mediaHost = QStringLiteral("127.0.0.1:%1").arg(server.mediaPort());
    SettingsStore::install(std::make_shared<RunSettings>());
    AdapterList::install([] {
        NetworkAdapter card;
        card.description = QStringLiteral("Intel(R) Ethernet Connection");
        card.address = QByteArray::fromHex("001A2B3C4D60");
        card.type = NetworkAdapter::Ethernet;
        return std::optional<QList<NetworkAdapter>>(QList<NetworkAdapter>{card});
    });
    MessageBoxSeam::install([](const QString& prompt, int, const QString&) {
        std::fprintf(stderr, "message: %s\n", qPrintable(prompt));
        return MsgAnswer::vbOK;
    });
    Forms::setOnLastUnloaded({});

    Module1::AppVersion = QStringLiteral(KESTROVA_VERSION);
    Module1::SchoolCode = QString::fromLocal8Bit(argv[1]);
    Module1::ServerCheckEnabled = true;
    Module1::ShowWeekNotes = true;

    auto* window = new frmMain();
    window->Show();
    const bool done = Walk(window, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2])).run();

    const QList<Form*> forms = Forms::loaded();
    for (Form* f : forms)
        f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.stop();
    return done ? 0 : 1;
}
