#pragma once

#include <QString>

class PlayerFactory;

// What the player module's components share among themselves. The module (libkestrova_players.so)
// is loaded by the client when a player is first made (platform/PlayerComponents.cpp); nothing
// here is reached from outside the module but through its entry point.
namespace PlayerComponents {
// Whether a player may open the address: a stream on the network, by http, https, rtsp, rtmp, mms or
// mmsh, with a host. The address comes over plain http, so anything else (a local file, a device
// such as a camera or the screen, a path without a scheme) and the empty address are refused.
bool IsNetworkStream(const QString& address);
// Hands the memory that a player's threads freed back to the system. Each thread's allocations come
// from a memory pool of its own, which the allocator keeps for the process when the thread ends:
// several MB a viewing, that later viewings did not use again. The components call it when they go.
void ReleaseFreedMemory();
} // namespace PlayerComponents

// The entry point of the player module: the real components.
extern "C" PlayerFactory* kestrova_player_factory();
