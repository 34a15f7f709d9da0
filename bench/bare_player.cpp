// The yardsticks of bench_firstframe: bare players of a clip in a window of the given size, on
// the X display it runs on:
//
//   bench_bare_player libvlc <address> <w> <h>   libvlc's own media player in a native window
//   bench_bare_player qt <address> <w> <h>       a QMediaPlayer with a QVideoWidget
//
// Prints the marks of PlayerMarks.h (the start before the window and the player are made), then
// plays until it is ended (at most a minute).
#include "PlayerMarks.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <iterator>
#include <vlc/vlc.h>

namespace {
// An instance with the same video and sound outputs as ours, one media player, the video in a
// native window.
int bareVlc(const QString& address, int width, int height) {
    printStart();
    QWidget video;
    video.setAttribute(Qt::WA_NativeWindow);
    video.resize(width, height);
    video.show();
    const char* const options[] = {"--no-xlib", "--no-video-title-show", "--vout=xcb_x11", "--aout=dummy"};
    libvlc_instance_t* instance = libvlc_new(int(std::size(options)), options);
    if (!instance)
        return 1;
    libvlc_media_t* media = libvlc_media_new_location(instance, address.toUtf8().constData());
    libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
    libvlc_media_release(media);
    libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(video.winId()));
    libvlc_media_player_play(player);
    printVideo(&video);
    const int rc = QApplication::exec();
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(instance);
    return rc;
}

int bareQt(const QString& address, int width, int height) {
    printStart();
    QVideoWidget video;
    video.resize(width, height);
    video.show();
    QMediaPlayer player;
    QAudioOutput audio;
    player.setAudioOutput(&audio);
    player.setVideoOutput(&video);
    player.setSource(QUrl(address));
    player.play();
    printVideo(&video);
    return QApplication::exec();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(0); });
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args[1] == QLatin1String("libvlc"))
        return bareVlc(args[2], args[3].toInt(), args[4].toInt());
    if (args.size() == 5 && args[1] == QLatin1String("qt"))
        return bareQt(args[2], args[3].toInt(), args[4].toInt());
    std::fprintf(stderr, "usage: bench_bare_player libvlc|qt <address> <width> <height>\n");
    return 2;
}
