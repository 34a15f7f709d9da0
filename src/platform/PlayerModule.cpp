// The player module: the player components on Qt Multimedia and libvlc, loaded by the client when
// a player is first made.
#include "platform/PlayerModule.h"
#include "platform/LibVlcPlayer.h"
#include "platform/PlayerComponents.h"
#include "platform/QtMediaPlayer.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <malloc.h>

namespace {
// Each creation builds the real widget directly; QtMediaPlayer's constructor throws
// MediaPlayerCannotBeCreated when no Qt multimedia backend plugin is found.
class RealPlayers : public PlayerFactory {
public:
    MediaPlayerControl* createMediaPlayer(QWidget* parent) override { return new QtMediaPlayer(parent); }
    VlcPluginControl* createVlcPlugin(QWidget* parent) override { return new LibVlcPlayer(parent); }
    void prepareVlc() override { LibVlcPlayer::prepare(); }
    void prepareMediaPlayer() override { QtMediaPlayer::prepare(); }
};
} // namespace

QString PlayerComponents::StreamAddress(const QString& address) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' '); };
    const auto first = std::find_if_not(address.begin(), address.end(), blank);
    const auto last = std::find_if_not(address.rbegin(), address.rend(), blank).base();
    return first < last ? QString(first, last - first) : QString();
}

bool PlayerComponents::IsNetworkStream(const QString& text) {
    const QString address = StreamAddress(text);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtsp"),
                                     QStringLiteral("rtmp"), QStringLiteral("mms"),   QStringLiteral("mmsh")};
    // The scheme must open the text: " file:///x" or "/x?http://y" is no stream.
    const qsizetype mark = address.indexOf(QLatin1String("://"));
    if (mark <= 0 || !schemes.contains(address.left(mark), Qt::CaseInsensitive))
        return false;
    const QUrl url(address, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty();
}

void PlayerComponents::ReleaseFreedMemory() {
    // glibc gives free heap memory back to the system; the argument 0 keeps no extra room at the
    // top of the heap.
    malloc_trim(0);
}

extern "C" PlayerFactory* kestrova_player_factory() {
    // A function-local static, so every call returns the same factory.
    static RealPlayers players;
    return &players;
}
