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
};

// The error of a player that cannot be made because the client's own player module is missing:
// neither player can be made, whatever the computer has installed.
class PlayerModuleMissing : public VbError {
public:
    explicit PlayerModuleMissing(const VbError& error) : VbError(error) {}
};

namespace PlayerComponents {
// Whether a player may open the address: a stream on the network, by http, https, rtsp, rtmp, mms or
// mmsh, with a host. The address comes over plain http, so anything else (a local file, a device
// such as a camera or the screen, a path without a scheme) and the empty address are refused.
// Blanks around the address are no part of it. Part of the player module, whose components ask it.
bool IsNetworkStream(const QString& address);
// The address that a player opens: the text without the blanks around it.
QString StreamAddress(const QString& address);
// Hands the memory that a player's threads freed back to the system. Each thread's allocations come
// from a memory pool of its own, which the allocator keeps for the process when the thread ends:
// several MB a viewing, that later viewings did not use again. The components call it when they go.
void ReleaseFreedMemory();

MediaPlayerControl* createMediaPlayer(QWidget* parent);
VlcPluginControl* createVlcPlugin(QWidget* parent);
void install(std::shared_ptr<PlayerFactory> factory); // nullptr restores the real components
} // namespace PlayerComponents
