/*
 * Routes player creation through one replaceable factory. The default, ModulePlayers, asks the
 * player module for its entry point on each call and forwards to the factory that entry returns.
 * When the module or its entry point is missing, it throws PlayerModuleMissing, and the prepare
 * calls do nothing. install swaps the factory, and a null one brings ModulePlayers back.
 */
#include "platform/PlayerComponents.h"

#include "platform/MediaPlayerControl.h"
#include "platform/Modules.h"
#include "platform/VlcPluginControl.h"

namespace {
// The real components, from the player module; a computer without it has neither player.
class ModulePlayers : public PlayerFactory {
public:
    MediaPlayerControl* createMediaPlayer(QWidget* parent) override {
        if (PlayerFactory* players = module())
            return players->createMediaPlayer(parent);
        // The VbError is wrapped so callers can tell a missing module from a component this
        // computer cannot make.
        throw PlayerModuleMissing(MediaPlayerCannotBeCreated());
    }
    VlcPluginControl* createVlcPlugin(QWidget* parent) override {
        if (PlayerFactory* players = module())
            return players->createVlcPlugin(parent);
        throw PlayerModuleMissing(VlcPlayerCannotBeCreated());
    }

    void prepareVlc() override {
        if (PlayerFactory* players = module())
            players->prepareVlc();
    }
    void prepareMediaPlayer() override {
        if (PlayerFactory* players = module())
            players->prepareMediaPlayer();
    }

private:
    // Modules::entry keeps a loaded library, so later calls only repeat the symbol lookup; a
    // module that failed to load is tried again each time.
    static PlayerFactory* module() {
        using Entry = PlayerFactory* (*)();
        const auto entry = reinterpret_cast<Entry>(Modules::entry(Modules::Players, "kestrova_player_factory"));
        return entry ? entry() : nullptr;
    }
};

std::shared_ptr<PlayerFactory>& current() {
    static std::shared_ptr<PlayerFactory> factory = std::make_shared<ModulePlayers>();
    return factory;
}
} // namespace

MediaPlayerControl* PlayerComponents::createMediaPlayer(QWidget* parent) {
    return current()->createMediaPlayer(parent);
}
VlcPluginControl* PlayerComponents::createVlcPlugin(QWidget* parent) {
    return current()->createVlcPlugin(parent);
}

void PlayerComponents::PrepareVlc() {
    current()->prepareVlc();
}
void PlayerComponents::PrepareMediaPlayer() {
    current()->prepareMediaPlayer();
}

void PlayerComponents::install(std::shared_ptr<PlayerFactory> factory) {
    // A null factory restores ModulePlayers rather than leaving current() empty.
    current() = factory ? std::move(factory) : std::make_shared<ModulePlayers>();
}
