// Our player windows started on a clip from a loopback media server, on the X display it runs on,
// for bench_firstframe, which times the first video frame by the X server's events:
//
//   bench_players vlc <address>    our VLC window, started as the main window starts it, a second
//                                  after the main window showed the parts panel, whose showing
//                                  starts GStreamer (libvlc started earlier, with the class panel)
//   bench_players wmp <address>    our Media Player window, likewise
//
// Prints the marks of PlayerMarks.h (the start right before the main window's player start, the
// start of the application and of the main window left out), then plays until it is ended (at
// most a minute).
#include "PlayerMarks.h"
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/LibVlcPlayer.h"
#include "platform/PlayerComponents.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "startup/Module1.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int longestRunMs = 60000;

// exit, not quit: quit asks every window to close, and a window of the forms model unloads itself
// in its place, which cancels the quit.
void endTheRun() {
    QCoreApplication::exit(0);
}

int ours(const QString& kind, const QString& address) {
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    Forms::setOnLastUnloaded({});
    buildSettings() = defaultBuildSettings();
    vlcSettings().videoOutput = QStringLiteral("xcb_x11");
    vlcSettings().audioOutput = QStringLiteral("dummy");
    Module1::StudentNo = QStringLiteral("123456");
    Module1::StudentName = QStringLiteral("王小明");
    auto* main = new frmMain();
    main->Load();
    main->lblmovie->setCaption(address);
    // The student reaches a part only from the class panel, whose showing has started libvlc, and
    // then the parts panel, whose showing has started GStreamer, and clicks on the parts panel of
    // the main window, which is on the screen with what it has drawn.
    PlayerComponents::PrepareVlc();
    PlayerComponents::PrepareMediaPlayer();
    main->Show();
    main->picDisk->show();
    main->picDisk->raise();
    QEventLoop choosing;
    QTimer::singleShot(1000, &choosing, &QEventLoop::quit);
    choosing.exec();
    printStart();
    if (kind == QLatin1String("vlc")) {
        if (!main->PlayWithVlc())
            return 1;
        printVideo(Forms::find<frmVLCPlayer>()->VLC1);
    } else {
        if (!main->PlayWithMediaPlayer())
            return 1;
        auto* control = Forms::find<frmWMPPlayer>()->WindowsMediaPlayer1;
        printVideo(control->findChild<QWidget*>(QStringLiteral("video")));
    }
    const int rc = QApplication::exec();
    const QList<Form*> open = Forms::loaded();
    for (Form* f : open)
        f->Unload();
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTimer::singleShot(longestRunMs, qApp, endTheRun);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && (args[1] == QLatin1String("vlc") || args[1] == QLatin1String("wmp")))
        return ours(args[1], args[2]);
    std::fprintf(stderr, "usage: bench_players vlc|wmp <address>\n");
    return 2;
}
