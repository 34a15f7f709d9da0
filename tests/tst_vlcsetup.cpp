// The VLC installer: where a complete copy is looked for, when one is downloaded and started, the
// panels and buttons around it, and the download itself over https on loopback.
#include "FakePlayers.h"
#include "FakeServer.h"
#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Download.h"
#include "platform/Shell.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr qint64 complete = 30510920;
const QString installer = QStringLiteral("vlc-2.2.2-win32.exe");

// A file of that length; its bytes are zeros.
void writeFile(const QString& path, qint64 length) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.resize(length));
}

QString zerosDigest() {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray block(1 << 20, '\0');
    qint64 left = complete;
    while (left > 0) {
        const qint64 n = std::min<qint64>(left, block.size());
        hash.addData(QByteArrayView(block.constData(), n));
        left -= n;
    }
    return QString::fromLatin1(hash.result().toHex());
}
} // namespace

class TestVlcSetup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<PlaybackScene> scene_;
    std::unique_ptr<ClockGuard> clock_;
    frmMain* main_ = nullptr;
    QByteArray oldTmp_;
    QList<QUrl> opened_;
    QStringList downloads_;
    // What the fake download does: the length it leaves at the path, or -1 for a failed download.
    qint64 downloadLength_ = complete;
    std::function<void()> duringDownload_;

    QString beside() const { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + installer; }
    QString documents() const { return home_->path() + QStringLiteral("/Documents"); }
    QString temp() const { return home_->path() + QStringLiteral("/tmp"); }

private slots:
    void initTestCase() { setUpPlaybackTests(); }

    void init() {
        home_ = std::make_unique<TempHome>();
        oldTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp().toLocal8Bit());
        QFile::remove(beside());
        buildSettings().vlcInstallerUrl = QStringLiteral("https://127.0.0.1:9/") + installer;
        buildSettings().vlcInstallerSha256.clear();
        scene_ = std::make_unique<PlaybackScene>();
        main_ = scene_->main;
        // The 3-second waits pass at once.
        auto clock = std::make_shared<FakeClock>();
        clock->setStepPerReading(0.25);
        clock_ = std::make_unique<ClockGuard>(clock);
        opened_.clear();
        downloads_.clear();
        downloadLength_ = complete;
        duringDownload_ = nullptr;
        ShellSeam::install([this](const QUrl& target) {
            opened_ << target;
            return true;
        });
        DownloadSeam::install([this](const QString& url, const QString& path) {
            downloads_ << url + QLatin1Char(' ') + path;
            if (duringDownload_)
                duringDownload_();
            if (downloadLength_ < 0)
                return false;
            writeFile(path, downloadLength_);
            return true;
        });
    }

    void cleanup() {
        ShellSeam::install({});
        DownloadSeam::install({});
        clock_.reset();
        scene_.reset();
        QFile::remove(beside());
        if (oldTmp_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp_);
        home_.reset();
        buildSettings() = defaultBuildSettings();
    }

    void installerIsFoundOrFetched_data() {
        QTest::addColumn<qint64>("besideLength");    // -1: none beside the program
        QTest::addColumn<bool>("documentsFolder");   // whether the user has a documents folder
        QTest::addColumn<qint64>("documentsLength"); // -1: none there
        QTest::addColumn<bool>("tempFolder");        // whether the temporary folder exists
        QTest::addColumn<qint64>("downloaded");      // what the download leaves; -1: it fails
        QTest::addColumn<QString>("digest");         // "", "zeros" (the copies' own) or "other"
        QTest::addColumn<QString>("started");        // "beside", "documents", "temp" or "" (nothing)
        QTest::addColumn<int>("downloads");
        QTest::addColumn<bool>("panelStays");

        QTest::newRow("complete beside the program") << complete << true << -1LL << true << complete << ""
                                                     << "beside" << 0 << false;
        QTest::newRow("one byte short beside the program") << complete - 1 << true << -1LL << true << complete << ""
                                                           << "documents" << 1 << false;
        QTest::newRow("one byte long beside the program") << complete + 1 << true << -1LL << true << complete << ""
                                                          << "documents" << 1 << false;
        QTest::newRow("complete in documents") << -1LL << true << complete << true << complete << ""
                                               << "documents" << 0 << false;
        QTest::newRow("wrong length in documents") << -1LL << true << 1000LL << true << complete << ""
                                                   << "documents" << 1 << false;
        QTest::newRow("none anywhere") << -1LL << true << -1LL << true << complete << ""
                                       << "documents" << 1 << false;
        QTest::newRow("download fails") << -1LL << true << -1LL << true << -1LL << ""
                                        << "" << 1 << true;
        QTest::newRow("download of the wrong length") << -1LL << true << -1LL << true << 1000LL << ""
                                                      << "" << 1 << true;
        QTest::newRow("no documents, no temp folder") << -1LL << false << -1LL << false << complete << ""
                                                      << "temp" << 1 << false;
        QTest::newRow("no documents, temp folder there") << -1LL << false << -1LL << true << complete << ""
                                                         << "temp" << 1 << false;
        QTest::newRow("digest matches") << -1LL << true << complete << true << complete << "zeros"
                                        << "documents" << 0 << false;
        QTest::newRow("digest differs beside and in documents")
            << complete << true << complete << true << complete << "other"
            << "" << 1 << true;
    }
    void installerIsFoundOrFetched() {
        QFETCH(qint64, besideLength);
        QFETCH(bool, documentsFolder);
        QFETCH(qint64, documentsLength);
        QFETCH(bool, tempFolder);
        QFETCH(qint64, downloaded);
        QFETCH(QString, digest);
        QFETCH(QString, started);
        QFETCH(int, downloads);
        QFETCH(bool, panelStays);
        FakeMessageBox box;
        if (besideLength >= 0)
            writeFile(beside(), besideLength);
        if (documentsFolder)
            QVERIFY(QDir().mkpath(documents()));
        if (documentsLength >= 0)
            writeFile(documents() + QLatin1Char('/') + installer, documentsLength);
        if (tempFolder)
            QVERIFY(QDir().mkpath(temp()));
        downloadLength_ = downloaded;
        if (digest == QLatin1String("zeros"))
            buildSettings().vlcInstallerSha256 = zerosDigest().toUpper();
        else if (digest == QLatin1String("other"))
            buildSettings().vlcInstallerSha256 = QString(64, QLatin1Char('a'));

        main_->DownloadAndRunVlcSetup();

        const QString folder = documentsFolder ? documents() : temp();
        const QString fetched = folder + QLatin1Char('/') + installer;
        QCOMPARE(downloads_.size(), downloads);
        if (downloads > 0)
            QCOMPARE(downloads_.first(), buildSettings().vlcInstallerUrl + QLatin1Char(' ') + fetched);
        QList<QUrl> expected;
        if (started == QLatin1String("beside"))
            expected << QUrl::fromLocalFile(beside());
        else if (!started.isEmpty())
            expected << QUrl::fromLocalFile(fetched);
        QCOMPARE(opened_, expected);
        QCOMPARE(main_->picDiskDownload->Visible(), panelStays);
        QVERIFY(box.shown().isEmpty());
        // The copy beside the program is only ever read.
        if (besideLength >= 0)
            QCOMPARE(QFileInfo(beside()).size(), besideLength);
        // A copy that is not the installer is not kept.
        if (started.isEmpty())
            QVERIFY(!QFile::exists(fetched));
    }

    void aFolderThatCannotBeMadeIsReported() {
        FakeMessageBox box;
        // The temporary folder would lie below a file.
        writeFile(home_->path() + QStringLiteral("/file"), 1);
        qputenv("TMPDIR", (home_->path() + QStringLiteral("/file/tmp")).toLocal8Bit());
        main_->DownloadAndRunVlcSetup();
        QCOMPARE(box.shown().size(), 1);
        QCOMPARE(box.shown().at(0).style, 16);
        QVERIFY(downloads_.isEmpty());
        QVERIFY(opened_.isEmpty());
        QVERIFY(main_->picDiskDownload->Visible());
    }

    void oneRunForEachClick() {
        QVERIFY(QDir().mkpath(documents()));
        clock_.reset(); // the timer ticks in real time
        main_->imgDiskVLC_Click();
        QVERIFY(main_->picDiskDownload->Visible());
        QVERIFY(main_->TimerVLC->Enabled());
        QCOMPARE(main_->TimerVLC->Interval(), 1000);
        // A slow download, with a second run asked for while it goes on.
        downloadLength_ = -1;
        duringDownload_ = [this] {
            QTest::qWait(1500);
            main_->picDiskVLCSetupOK_Click();
        };
        QTRY_COMPARE_WITH_TIMEOUT(downloads_.size(), 1, 3000);
        QVERIFY(!main_->TimerVLC->Enabled());
        QTest::qWait(1500);
        QCOMPARE(downloads_.size(), 1);
        QVERIFY(main_->picDiskDownload->Visible());
    }

    void setUpPanelButtons_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("runs");
        QTest::newRow("是") << "picDiskVLCSetupOK" << 1;
        QTest::newRow("是, its caption") << "lblDiskVLCSetupOK" << 1;
        QTest::newRow("否") << "picDiskVLCSetupCancel" << 0;
        QTest::newRow("否, its caption") << "lblDiskVLCSetupCancel" << 0;
    }
    void setUpPanelButtons() {
        QFETCH(QString, control);
        QFETCH(int, runs);
        QVERIFY(QDir().mkpath(documents()));
        main_->Show();
        main_->picDisk->show();
        main_->picDiskVLCSetup->show();
        auto* target = main_->picDiskVLCSetup->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!main_->picDiskVLCSetup->Visible());
        QCOMPARE(downloads_.size(), runs);
        QCOMPARE(opened_.size(), runs);
    }

    void manualLinkOpensTheAddressInTheBrowser() {
        main_->Show();
        main_->picDisk->show();
        main_->picDiskDownload->show();
        QCOMPARE(main_->Text1->Text(), defaultBuildSettings().vlcInstallerUrl);
        QTest::mouseClick(main_->blbDownLoadVLC1, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(opened_, QList<QUrl>{QUrl(buildSettings().vlcInstallerUrl)});
        QVERIFY(!main_->picDiskDownload->Visible());
    }

    // ---- The download itself

    void downloadOverVerifiedHttps_data() {
        QTest::addColumn<QString>("target"); // on the https server
        QTest::addColumn<bool>("trusted");   // whether the client trusts the server's certificate
        QTest::addColumn<bool>("arrives");
        QTest::newRow("trusted") << "/file" << true << true;
        QTest::newRow("redirect to https") << "/moved-https" << true << true;
        QTest::newRow("certificate not trusted") << "/file" << false << false;
        QTest::newRow("redirect to http") << "/moved-http" << true << false;
        QTest::newRow("not found") << "/missing" << true << false;
        QTest::newRow("connection dropped") << "/cut" << true << false;
    }
    void downloadOverVerifiedHttps() {
        QFETCH(QString, target);
        QFETCH(bool, trusted);
        QFETCH(bool, arrives);
        DownloadSeam::install({});
        FakeServer plain;
        plain.answer(QStringLiteral("/file"), "from http");
        FakeServer secure(FakeServer::Scheme::HttpsSelfSigned);
        FakeServer::Reply file("the installer");
        file.contentType = "application/octet-stream";
        secure.answer(QStringLiteral("/file"), file);
        FakeServer::Reply toHttps("", 302);
        toHttps.headers = {{"Location", secure.url(QStringLiteral("/file")).toUtf8()}};
        secure.answer(QStringLiteral("/moved-https"), toHttps);
        FakeServer::Reply toHttp("", 302);
        toHttp.headers = {{"Location", plain.url(QStringLiteral("/file")).toUtf8()}};
        secure.answer(QStringLiteral("/moved-http"), toHttp);
        FakeServer::Reply cut(QString(4000, QLatin1Char('x')));
        cut.cutAfter = 100;
        secure.answer(QStringLiteral("/cut"), cut);
        QTemporaryDir dir;
        const QString ca = dir.filePath(QStringLiteral("ca.pem"));
        QFile pem(ca);
        QVERIFY(pem.open(QIODevice::WriteOnly));
        pem.write(secure.certificatePem());
        pem.close();
        Download::setCertificateAuthorities(trusted ? ca : QString());
        const QString path = dir.filePath(installer);
        writeFile(path, 7); // an older copy

        const bool ok = Download::ToFile(secure.url(target), path);
        Download::setCertificateAuthorities(QString());

        QCOMPARE(ok, arrives);
        QFile result(path);
        QVERIFY(result.open(QIODevice::ReadOnly));
        if (arrives)
            QCOMPARE(result.readAll(), QByteArray("the installer"));
        else
            QCOMPARE(result.size(), 7);                              // a failure leaves the older copy as it was
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // nothing half-written stays
        QCOMPARE(plain.count(QStringLiteral("/file")), 0);
        if (arrives)
            QCOMPARE(secure.requests().last().header(QStringLiteral("Cache-Control")), QStringLiteral("no-cache"));
    }

    void plainHttpIsNeverAsked() {
        DownloadSeam::install({});
        FakeServer plain;
        plain.answer(QStringLiteral("/file"), "from http");
        QTemporaryDir dir;
        QVERIFY(!Download::ToFile(plain.url(QStringLiteral("/file")), dir.filePath(installer)));
        QCOMPARE(plain.requests().size(), 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_MAIN(TestVlcSetup)
#include "tst_vlcsetup.moc"
