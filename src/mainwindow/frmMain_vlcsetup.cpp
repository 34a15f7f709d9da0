// The VLC installer: found on the computer or downloaded, then started through the desktop.
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Download.h"
#include "platform/MessageBox.h"
#include "platform/ResumeNext.h"
#include "platform/RunOnce.h"
#include "platform/Shell.h"
#include "platform/VbError.h"
#include "service/mShortCut.h"
#include "startup/Module1.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString installerName = QStringLiteral("vlc-2.2.2-win32.exe");
// The length of a complete installer.
constexpr qint64 installerLength = 30510920;

QString installerIn(const QString& folder) {
    return folder + QLatin1Char('/') + installerName;
}

bool digestMatches(const QString& path, const QString& expectedHex) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()).compare(expectedHex.trimmed(), Qt::CaseInsensitive) == 0;
}

// A copy that may be started: a file of exactly the installer's length and, when the build names
// the installer's SHA-256, with that digest.
bool isCompleteInstaller(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != installerLength)
        return false;
    const QString expected = buildSettings().vlcInstallerSha256;
    return expected.isEmpty() || digestMatches(path, expected);
}

// Starts the installer through the desktop and does not wait for it; its result is not looked at.
void startInstaller(const QString& path) {
    Shell::Open(QUrl::fromLocalFile(path));
}

// The system's folder for temporary files, whether or not it exists yet: TMPDIR, else /tmp.
QString systemTempFolder() {
    const QString tmp = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(tmp.isEmpty() ? QStringLiteral("/tmp") : tmp);
}

VbError fileAccessError() {
    return VbError(75, QStringLiteral("路徑/檔案存取錯誤"));
}
} // namespace

void frmMain::imgDiskVLC_Click() {
    picDiskDownload->show();
    picDiskDownload->raise();
    DoEvents();
    TimerVLC->setEnabled(true);
}

void frmMain::TimerVLC_Timer() {
    TimerVLC->setEnabled(false);
    DownloadAndRunVlcSetup();
}

void frmMain::picDiskVLCSetupOK_Click() {
    picDiskVLCSetup->hide();
    DownloadAndRunVlcSetup();
}

void frmMain::lblDiskVLCSetupOK_Click() {
    picDiskVLCSetupOK_Click();
}

void frmMain::picDiskVLCSetupCancel_Click() {
    picDiskVLCSetup->hide();
}

void frmMain::lblDiskVLCSetupCancel_Click() {
    picDiskVLCSetupCancel_Click();
}

void frmMain::blbDownLoadVLC1_Click() {
    Shell::Open(QUrl(buildSettings().vlcInstallerUrl));
    picDiskDownload->hide();
}

void frmMain::DownloadAndRunVlcSetup() {
    // A run that comes while this one waits (a further click, or "是") is refused.
    const RunOnce once(settingUpVlc_);
    if (once.refused())
        return;
    const auto showForAWhileThenStart = [this](const QString& path) {
        picDiskDownload->show();
        picDiskDownload->raise();
        Module1::WaitSeconds(3);
        picDiskDownload->hide();
        startInstaller(path);
    };
    try {
        // A copy beside the program is only ever read.
        const QString beside = installerIn(QCoreApplication::applicationDirPath());
        if (isCompleteInstaller(beside)) {
            showForAWhileThenStart(beside);
        } else {
            picDiskDownload->show();
            picDiskDownload->raise();
            DoEvents();
            QString folder = mShortCut::GetMyDocumentsPath();
            if (folder.isEmpty()) {
                // No documents folder: the system's folder for temporary files.
                folder = systemTempFolder();
                if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
                    throw fileAccessError();
            }
            const QString copy = installerIn(folder);
            if (isCompleteInstaller(copy)) {
                showForAWhileThenStart(copy);
            } else {
                if (QFileInfo(copy).isFile() && !QFile::remove(copy) && QFileInfo::exists(copy))
                    throw VbError(70, QStringLiteral("沒有使用權限"));
                if (DownloadFile(buildSettings().vlcInstallerUrl, copy)) {
                    picDiskDownload->hide();
                    startInstaller(copy);
                }
                // Otherwise the panel stays, with the link for a download by hand and the address.
            }
        }
    } catch (const VbError& e) {
        MsgBoxW(e.description(), MsgStyle::vbCritical);
    } catch (const std::exception& e) {
        MsgBoxW(QString::fromLocal8Bit(e.what()), MsgStyle::vbCritical);
    }
}

bool frmMain::DownloadFile(const QString& url, const QString& path) {
    if (!Download::ToFile(url, path))
        return false;
    // A copy that is not the installer is never started: it goes, as a failed download.
    if (isCompleteInstaller(path))
        return true;
    QFile::remove(path);
    return false;
}
