// One player playing a clip from a loopback media server to its end on the X display it runs on,
// for bench/run-players:
//
//   bench_players vlc <address>          our VLC window, started as the main window starts it
//   bench_players wmp <address>          our Media Player window, likewise; prints the video's size
//   bench_players qt <address> <w> <h>   a bare QMediaPlayer with a QVideoWidget of that size
//
// Prints "cpu <seconds>": the processor time (user and system, all threads) from the start of the
// player to the end of the run, the start of the application and of the main window left out.
// The VLC window reports no end of the media, so that run lasts a fixed time past the clip's
// length; a stopped libvlc uses no processor time.
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/LibVlcPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <cstdio>
#include <sys/resource.h>

namespace {
double cpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(r.ru_utime) + seconds(r.ru_stime);
}

// Runs the event loop to the end of the run and prints the processor time since start.
int runFrom(double start) {
    const int rc = QApplication::exec();
    std::printf("cpu %.2f\n", cpuSeconds() - start);
    return rc;
}

constexpr int vlcRunMs = 26000;
constexpr int longestRunMs = 60000;

// exit, not quit: quit asks every window to close, and a window of the forms model unloads itself
// in its place, which cancels the quit.
void endTheRun() {
    QCoreApplication::exit(0);
}

void quitAtTheEnd(QMediaPlayer* player) {
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, qApp, [](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
            endTheRun();
    });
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
    const double start = cpuSeconds();
    if (kind == QLatin1String("vlc")) {
        if (!main->PlayWithVlc())
            return 1;
        QTimer::singleShot(vlcRunMs, qApp, endTheRun);
    } else {
        if (!main->PlayWithMediaPlayer())
            return 1;
        auto* control = Forms::find<frmWMPPlayer>()->WindowsMediaPlayer1;
        quitAtTheEnd(control->findChild<QMediaPlayer*>());
        QTimer::singleShot(200, qApp, [control] {
            const QWidget* video = control->findChild<QWidget*>(QStringLiteral("video"));
            std::printf("video %d %d\n", video->width(), video->height());
            std::fflush(stdout);
        });
    }
    Forms::use<frmWater>()->Show();
    const int rc = runFrom(start);
    const QList<Form*> open = Forms::loaded();
    for (Form* f : open)
        f->Unload();
    return rc;
}

int bare(const QString& address, int width, int height) {
    const double start = cpuSeconds();
    QVideoWidget video;
    video.resize(width, height);
    video.show();
    QMediaPlayer player;
    QAudioOutput audio;
    player.setAudioOutput(&audio);
    player.setVideoOutput(&video);
    quitAtTheEnd(&player);
    player.setSource(QUrl(address));
    player.play();
    return runFrom(start);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTimer::singleShot(longestRunMs, qApp, endTheRun);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && (args[1] == QLatin1String("vlc") || args[1] == QLatin1String("wmp")))
        return ours(args[1], args[2]);
    if (args.size() == 5 && args[1] == QLatin1String("qt"))
        return bare(args[2], args[3].toInt(), args[4].toInt());
    std::fprintf(stderr, "usage: bench_players vlc|wmp <address> | qt <address> <width> <height>\n");
    return 2;
}
