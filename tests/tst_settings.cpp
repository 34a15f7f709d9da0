// The settings store in the student's configuration folder: what it keeps, and the file it does not
// read (too large for a store of a few lines, or no plain file).
#include "ServiceSupport.h"

#include "platform/Settings.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
constexpr qint64 kCap = 64 * 1024;
const QByteArray kStore = "[vorlix]\nfrmmain\\shortcut=1\n";
} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private:
    // Before any use of the store: the store takes its folder from the first use.
    TempHome home_;

    QString file() const { return home_.path() + QStringLiteral("/.config/kestrova/settings.ini"); }

private slots:
    void init() {
        QVERIFY(QDir().mkpath(home_.path() + QStringLiteral("/.config/kestrova")));
        QFile::remove(file());
        QDir(file()).removeRecursively();
    }

    void keepsWhatIsSaved() {
        QCOMPARE(GetSetting(QStringLiteral("Vorlix"), QStringLiteral("frmMain"), QStringLiteral("ShortCut"),
                            QStringLiteral("0")),
                 QStringLiteral("0"));
        SaveSetting(QStringLiteral("Vorlix"), QStringLiteral("frmMain"), QStringLiteral("ShortCut"),
                    QStringLiteral("1"));
        SaveSetting(QStringLiteral("vorlix"), QStringLiteral("picPlayer"), QStringLiteral("player"),
                    QStringLiteral("2"));
        // Names without regard to case.
        QCOMPARE(GetSetting(QStringLiteral("VORLIX"), QStringLiteral("FRMMAIN"), QStringLiteral("shortcut")),
                 QStringLiteral("1"));
        QCOMPARE(GetSetting(QStringLiteral("Vorlix"), QStringLiteral("PicPlayer"), QStringLiteral("Player")),
                 QStringLiteral("2"));
    }

    // A store error that the program goes on past is one line on standard error.
    void anErrorIsOneLineOnStandardError() {
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                lines << qFormatLogMessage(type, context, message);
            });
        ReportSettingsError(QStringLiteral("無法儲存設定"));
        qInstallMessageHandler(previous);
        QCOMPARE(lines, QStringList{QStringLiteral("kestrova: settings store: 無法儲存設定")});
    }

    // A store of a few lines padded with comment lines to its size, or a folder in its place.
    void aStoreItDoesNotRead_data() {
        QTest::addColumn<qint64>("size"); // -1: a folder
        QTest::addColumn<bool>("read");
        QTest::newRow("at the cap") << kCap << true;
        QTest::newRow("a byte over the cap") << kCap + 1 << false;
        QTest::newRow("hundreds of megabytes") << qint64(512) * 1024 * 1024 << false;
        QTest::newRow("a folder") << qint64(-1) << false;
    }
    void aStoreItDoesNotRead() {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        if (size < 0) {
            QVERIFY(QDir().mkpath(file()));
        } else {
            QFile store(file());
            QVERIFY(store.open(QIODevice::WriteOnly));
            QByteArray padded = kStore;
            const qint64 lines = qMin<qint64>(size, kCap) - padded.size();
            padded += QByteArray(lines - 1, ';') + '\n';
            store.write(padded);
            // Past the cap the rest is a hole of zeros, which takes no room on the disc.
            QVERIFY(store.resize(size));
        }
        const QFileInfo before(file());

        QString flag;
        QString readError;
        try {
            flag = GetSetting(QStringLiteral("Vorlix"), QStringLiteral("frmMain"), QStringLiteral("ShortCut"));
        } catch (const VbError& e) {
            readError = e.description();
        }
        QString saveError;
        try {
            SaveSetting(QStringLiteral("vorlix"), QStringLiteral("picPlayer"), QStringLiteral("player"),
                        QStringLiteral("2"));
        } catch (const VbError& e) {
            saveError = e.description();
        }

        QCOMPARE(flag, read ? QStringLiteral("1") : QString());
        QCOMPARE(readError, read ? QString() : QStringLiteral("無法讀取設定"));
        QCOMPARE(saveError, read ? QString() : QStringLiteral("無法儲存設定"));
        if (!read) {
            // Nothing recorded: the student's file is as it was.
            const QFileInfo after(file());
            QCOMPARE(after.size(), before.size());
            QCOMPARE(after.lastModified(), before.lastModified());
        }
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
