#pragma once

#include "platform/MediaPlayerControl.h"
#include "playback/PlayerWindow.h"

// Plays one part of a lesson in the media player control, below the row of speed buttons. The
// speed buttons pause the player around the change of rate.
class frmWMPPlayer : public PlayerWindow {
    Q_OBJECT
public:
    frmWMPPlayer();
    MediaPlayerControl* WindowsMediaPlayer1;

    void cmdSpeedUp_Click();
    void cmdSpeedDown_Click();
    void cmdSMSClose_Click();
    void WindowsMediaPlayer1_Error();
    void WindowsMediaPlayer1_StatusChange();
    void WindowsMediaPlayer1_MouseDown(int button, int shift, double x, double y);

signals:
    // The right button over the video: the menu is to open at this place of the screen.
    void MenuRequested(const QPoint& at);

protected:
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
};
