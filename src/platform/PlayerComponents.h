#pragma once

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
};

namespace PlayerComponents {
MediaPlayerControl* createMediaPlayer(QWidget* parent);
VlcPluginControl* createVlcPlugin(QWidget* parent);
void install(std::shared_ptr<PlayerFactory> factory); // nullptr restores the real components
} // namespace PlayerComponents
