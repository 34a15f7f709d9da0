/*
 * Each test window's load makes its one player control; a failure to make it passes out of the
 * load.
 */
#include "playback/frmTestPlayers.h"

#include "platform/PlayerComponents.h"

void frmTestWMP::Form_Load() {
    WindowsMediaPlayer1 = PlayerComponents::createMediaPlayer(this);
}

void frmTestVLC::Form_Load() {
    VLCPlugin21 = PlayerComponents::createVlcPlugin(this);
}
