// The players' first video frame: our VLC window against a bare libvlc player of the same clip and
// video size, and our Media Player window against a bare QMediaPlayer with a QVideoWidget, in
// interleaved pairs under the X display of $DISPLAY with its window manager (scripts/bench sets one
// up). Each player prints when it is started and where its video shows (bench_players,
// bench_bare_player); the X server tells each drawing into that window (DAMAGE), and the first
// drawing over the video area after which the area shows the clip's colours is the first frame. At it the benchmark
// reads the wall time and the processor time (all threads) since the start, and the peak memory (VmHWM), and prints min
// / median / max of the pairs' ratios.
//   bench_firstframe [--runs N] PLAYERS BARE_PLAYER CLIP_ADDRESS
#include "Spread.h"
#include "XWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int longestWaitMs = 30000;

struct Frame {
    Moment at; // since the player's start; processor time since then too
    QSize video;
};

// Whether the area shows the clip, whose pictures are bars of full colours: in three rows across it
// (at a quarter, half and three quarters of its height) at least a tenth of the pixels have a
// strong colour. What the players draw before the first frame (black, greys, white) has none.
bool showsPicture(const XWatch& x, unsigned long window, const QRect& video) {
    int coloured = 0, all = 0;
    for (int k = 1; k <= 3; ++k) {
        const QImage row =
            x.pixels(window, QRect(video.left(), video.top() + video.height() * k / 4, video.width(), 1));
        for (int i = 0; i < row.width(); ++i) {
            const QRgb p = row.pixel(i, 0);
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            coloured += hi - lo > 96;
            ++all;
        }
    }
    return all > 0 && coloured * 10 >= all;
}

Frame firstFrame(XWatch& x, const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    x.start(p, program, args, home);
    const QString what = QFileInfo(program).fileName() + QLatin1Char(' ') + args.value(0);
    qint64 start = 0;
    double cpuAtStart = 0;
    unsigned long window = 0;
    QRect video;
    const qint64 giveUp = monotonicNs() + qint64(longestWaitMs) * 1000000;
    for (;;) {
        if (monotonicNs() > giveUp)
            throw std::runtime_error(what.toStdString() + " showed no video frame");
        const auto e = x.next(2);
        while (p.canReadLine() || p.waitForReadyRead(0)) {
            if (!p.canReadLine())
                continue;
            const QList<QByteArray> words = p.readLine().trimmed().split(' ');
            if (words.value(0) == "start" && words.size() == 2) {
                start = words[1].toLongLong();
                cpuAtStart = x.processorMs();
            } else if (words.value(0) == "video" && words.size() == 6) {
                window = words[1].toULong();
                video = QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt());
            }
        }
        if (p.state() != QProcess::Running)
            throw std::runtime_error(what.toStdString() + " ended");
        if (!e || e->kind != XWatch::Event::Damaged || !window || e->window != window || !e->area.intersects(video))
            continue;
        if (showsPicture(x, window, video)) {
            Frame f{x.moment(start, e->atNs), video.size()};
            f.at.cpuMs -= cpuAtStart;
            p.kill();
            p.waitForFinished(5000);
            return f;
        }
    }
}

struct Pair {
    const char* ours;
    const char* kind;
    const char* bare;
    const char* bareKind;
    QList<Frame> oursRuns, bareRuns;
    QSize video;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = args[1].toInt();
        args = args.mid(2);
    }
    if (args.size() != 3 || runs < 1) {
        std::fprintf(stderr, "usage: bench_firstframe [--runs N] PLAYERS BARE_PLAYER CLIP_ADDRESS\n");
        return 2;
    }
    const QString players = args[0], bare = args[1], clip = args[2];
    try {
        XWatch x;
        QTemporaryDir home;
        Pair pairs[] = {{"VLC window", "vlc", "bare libvlc player", "libvlc", {}, {}, {}},
                        {"Media Player window", "wmp", "bare QMediaPlayer + QVideoWidget", "qt", {}, {}, {}}};
        // The first run of each fills the caches and tells the video's size that the bare player
        // takes; it is not counted. The pairs then take turns at who starts first. Every run of a
        // pair has the same home, whose caches the first run filled, as a student's computer has
        // them after its first viewing (GStreamer's plugin registry is made there: made afresh,
        // it took 0.7-0.9 s of the run that came first).
        for (int i = -1; i < runs; ++i)
            for (Pair& pair : pairs) {
                const QString dir = home.filePath(QString::fromLatin1(pair.kind));
                QDir().mkpath(dir);
                const auto ours = [&] { return firstFrame(x, players, {QString::fromLatin1(pair.kind), clip}, dir); };
                const auto theirs = [&] {
                    return firstFrame(x, bare,
                                      {QString::fromLatin1(pair.bareKind), clip, QString::number(pair.video.width()),
                                       QString::number(pair.video.height())},
                                      dir);
                };
                if (i < 0) {
                    pair.video = ours().video;
                    theirs();
                    continue;
                }
                if (i % 2 == 0) {
                    pair.oursRuns.append(ours());
                    pair.bareRuns.append(theirs());
                } else {
                    pair.bareRuns.append(theirs());
                    pair.oursRuns.append(ours());
                }
            }
        std::printf(
            "bench_firstframe: %d interleaved pairs, ratio = ours / bare player of each pair; from the player's "
            "start to its first video frame\n\n",
            runs);
        for (const Pair& pair : pairs) {
            const QByteArray bareName = QByteArray(pair.bare) + " " + QByteArray::number(pair.video.width()) + "x" +
                                        QByteArray::number(pair.video.height());
            printRatioHeader(pair.ours, bareName.constData());
            struct Figure {
                const char* name;
                const char* unit;
                double Moment::*field;
            };
            for (const Figure& f : {Figure{"first frame, wall", "ms", &Moment::ms},
                                    Figure{"first frame, processor", "ms", &Moment::cpuMs},
                                    Figure{"first frame, peak memory", "MiB", &Moment::peakMiB}}) {
                QList<double> ours, theirs;
                for (const Frame& r : pair.oursRuns)
                    ours.append(r.at.*f.field);
                for (const Frame& r : pair.bareRuns)
                    theirs.append(r.at.*f.field);
                printRatioRow(f.name, f.unit, ours, theirs);
            }
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_firstframe: %s\n", e.what());
        return 1;
    }
    return 0;
}
