#pragma once

#include "platform/VbError.h"

#include <QWidget>
#include <memory>

class MediaPlayerControl;
class VlcPluginControl;

// Makes the two player components that the player windows and their probes embed. Production makes
// the Qt Multimedia and libvlc controls; tests install fakes.
class PlayerFactory {
public:
    virtual ~PlayerFactory() = default;
    // Each raises VbError when the component cannot be made on this computer.
    virtual MediaPlayerControl* createMediaPlayer(QWidget* parent) = 0;
    virtual VlcPluginControl* createVlcPlugin(QWidget* parent) = 0;
    // Starts making, in the background, what every VLC player shares, so that the first one made
    // does not wait for it. Does nothing, and says nothing, where no VLC player can be made.
    virtual void prepareVlc() {}
    // The same for the Media Player: starts GStreamer, on which its backend plays.
    virtual void prepareMediaPlayer() {}
};

// The error of a player that cannot be made because the client's own player module is missing:
// neither player can be made, whatever the computer has installed.
class PlayerModuleMissing : public VbError {
public:
    explicit PlayerModuleMissing(const VbError& error) : VbError(error) {}
};

namespace PlayerComponents {
MediaPlayerControl* createMediaPlayer(QWidget* parent);
VlcPluginControl* createVlcPlugin(QWidget* parent);
void PrepareVlc();
void PrepareMediaPlayer();
void install(std::shared_ptr<PlayerFactory> factory); // nullptr restores the real components
} // namespace PlayerComponents
