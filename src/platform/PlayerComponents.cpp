#include "platform/PlayerComponents.h"

#include "platform/LibVlcPlayer.h"
#include "platform/QtMediaPlayer.h"

namespace {
class RealPlayers : public PlayerFactory {
public:
    MediaPlayerControl* createMediaPlayer(QWidget* parent) override { return new QtMediaPlayer(parent); }
    VlcPluginControl* createVlcPlugin(QWidget* parent) override { return new LibVlcPlayer(parent); }
};

std::shared_ptr<PlayerFactory>& current() {
    static std::shared_ptr<PlayerFactory> factory = std::make_shared<RealPlayers>();
    return factory;
}
} // namespace

MediaPlayerControl* PlayerComponents::createMediaPlayer(QWidget* parent) {
    return current()->createMediaPlayer(parent);
}
VlcPluginControl* PlayerComponents::createVlcPlugin(QWidget* parent) {
    return current()->createVlcPlugin(parent);
}

void PlayerComponents::install(std::shared_ptr<PlayerFactory> factory) {
    current() = factory ? std::move(factory) : std::make_shared<RealPlayers>();
}
