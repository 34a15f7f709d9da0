// The player module: the player components on Qt Multimedia and libvlc, loaded by the client when
// a player is first made.
#include "platform/LibVlcPlayer.h"
#include "platform/PlayerComponents.h"
#include "platform/QtMediaPlayer.h"

namespace {
class RealPlayers : public PlayerFactory {
public:
    MediaPlayerControl* createMediaPlayer(QWidget* parent) override { return new QtMediaPlayer(parent); }
    VlcPluginControl* createVlcPlugin(QWidget* parent) override { return new LibVlcPlayer(parent); }
};
} // namespace

extern "C" PlayerFactory* kestrova_player_factory() {
    static RealPlayers players;
    return &players;
}
