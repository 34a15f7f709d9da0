// playershot vlc|wmp <media address> <seconds> <screenshot.png>
//
// Starts the part in the chosen player as the main window does, lets it play for the given seconds,
// checks the placement of the player window and its overlays, and saves a picture of the screen.
// Exits 1 when the start failed or the placement is wrong.
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/LibVlcPlayer.h"
#include "playback/frmTime.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

namespace {
// Prints "ok: what" or "WRONG: what" and returns the verdict, so callers can combine results with
// &=.
bool check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "WRONG", what);
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    // QApplication removes the Qt options it recognises from argc and argv, so the count of 5
    // applies to what remains.
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: playershot vlc|wmp <media address> <seconds> <screenshot.png>\n");
        return 2;
    }
    // The tool closes every form itself at the end. These two calls keep that from quitting the
    // application or running the last-unloaded handler.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    Forms::setOnLastUnloaded({});
    buildSettings() = defaultBuildSettings();
    vlcSettings().audioOutput = QStringLiteral("dummy");
    const QString kind = QString::fromLocal8Bit(argv[1]);
    Module1::AppVersion = QStringLiteral(KESTROVA_VERSION);
    Module1::SchoolCode = buildSettings().schoolCode;
    Module1::StudentNo = QStringLiteral("123456");
    Module1::StudentName = QStringLiteral("王小明");

    auto* main = new frmMain();
    main->Load();
    main->lblmovie->setCaption(QString::fromLocal8Bit(argv[2]));
    // Any kind other than "vlc" takes the media player path, so a mistyped kind runs the WMP
    // checks.
    const bool started = kind == QLatin1String("vlc") ? main->PlayWithVlc() : main->PlayWithMediaPlayer();
    if (!check(started, "the player started"))
        return 1;
    // What the part choice does once the player has started.
    Forms::use<frmWater>()->Show();
    Forms::use<frmWater>()->ZOrder(0);
    // QString::toFloat gives 0 for text that is not a number, so such a value waits 0 seconds.
    Module1::WaitSeconds(QString::fromLocal8Bit(argv[3]).toFloat());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    PlayerWindow* player = kind == QLatin1String("vlc") ? static_cast<PlayerWindow*>(Forms::find<frmVLCPlayer>())
                                                        : Forms::find<frmWMPPlayer>();
    bool ok = check(player != nullptr, "the player window is open");
    if (player) {
        // Comparing the frame rectangle with the screen means the window, including any frame,
        // covers exactly the primary screen.
        ok &= check(player->frameGeometry() == screen, "the player window covers the screen");
        ok &= check(player->frameGeometry() == player->geometry(), "the player window has no border");
        const frmWater* water = Forms::find<frmWater>();
        ok &= check(water && water->isVisible() && player->frameGeometry().contains(water->frameGeometry()),
                    "the watermark lies over the player window");
        if (kind == QLatin1String("vlc")) {
            const frmTime* time = Forms::find<frmTime>();
            // The close button's global left edge plus 5 pixels is the limit. With the button at x
            // 1800, the time window's right edge must be at most 1804.
            ok &= check(time && time->isVisible() && time->frameGeometry().top() == 0 &&
                            time->frameGeometry().right() < player->cmdSMSClose->mapToGlobal(QPoint(0, 0)).x() + 5,
                        "the time window lies at the top, beside the close button");
            // The all-zero caption would mean the position was never updated.
            ok &= check(time && time->lblTime->Caption() != QLatin1String("00:00:00 / 00:00:00"),
                        "the time window shows the position");
        }
    }
    // Window id 0 grabs the whole primary screen, not only the player.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ok &= check(shot.save(QString::fromLocal8Bit(argv[4])), "the screenshot was saved");
    // The loop walks a copy of the list, so unloading forms cannot change the list being walked.
    const QList<Form*> open = Forms::loaded();
    for (Form* f : open)
        f->Unload();
    // ok &= still calls every check, so all verdicts print before one failure yields exit 1.
    return ok ? 0 : 1;
}
