/*
 * The media player window: the constructor places the player control on a black background below
 * the top row and connects the buttons and the player's events to the handlers here. The speed
 * buttons pause, step the rate one tenth and play again, then show the rate the player reports.
 * Closing stops and closes the player before the window unloads, and a right click over the video
 * becomes MenuRequested.
 */
#include "playback/frmWMPPlayer.h"

#include "platform/PlayerComponents.h"
#include "platform/ResumeNext.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

frmWMPPlayer::frmWMPPlayer() : PlayerWindow(QStringLiteral("frmWMPPlayer"), 12450, 9150) {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);

    WindowsMediaPlayer1 = placed(PlayerComponents::createMediaPlayer(this), 0, 400, 12250, 7950);
    WindowsMediaPlayer1->setObjectName(QStringLiteral("WindowsMediaPlayer1"));

    Forms::onEvent(cmdSpeedUp, &CommandButton::Click, this, &frmWMPPlayer::cmdSpeedUp_Click);
    Forms::onEvent(cmdSpeedDown, &CommandButton::Click, this, &frmWMPPlayer::cmdSpeedDown_Click);
    Forms::onEvent(cmdSMSClose, &CommandButton::Click, this, &frmWMPPlayer::cmdSMSClose_Click);
    Forms::onEvent(WindowsMediaPlayer1, &MediaPlayerControl::Error, this, &frmWMPPlayer::WindowsMediaPlayer1_Error);
    Forms::onEvent(WindowsMediaPlayer1, &MediaPlayerControl::StatusChange, this,
                   &frmWMPPlayer::WindowsMediaPlayer1_StatusChange);
    Forms::onEvent(WindowsMediaPlayer1, &MediaPlayerControl::MouseDown, this,
                   &frmWMPPlayer::WindowsMediaPlayer1_MouseDown);
}

void frmWMPPlayer::cmdSpeedDown_Click() {
    try {
        // Counted in tenths, so 0.1x is the slowest.
        if (!(RateTenths(WindowsMediaPlayer1->Rate()) - 1 > 0))
            return;
        WindowsMediaPlayer1->Pause();
        // The rate is read again after the pause: at 0.2 it gives 2 tenths and the new rate 1 /
        // 10.0 = 0.1, while at 0.1 the check above returned before pausing.
        WindowsMediaPlayer1->setRate((RateTenths(WindowsMediaPlayer1->Rate()) - 1) / 10.0);
        WindowsMediaPlayer1->Play();
        txtRate->setText(RateText(WindowsMediaPlayer1->Rate()));
    } catch (...) {
        // A player that fails ends the click; the window and its texts stay as they were.
    }
}

void frmWMPPlayer::cmdSpeedUp_Click() {
    try {
        WindowsMediaPlayer1->Pause();
        // From 1.0, RateTenths gives 10 and the new rate is 11 / 10.0 = 1.1; no upper bound is
        // checked.
        WindowsMediaPlayer1->setRate((RateTenths(WindowsMediaPlayer1->Rate()) + 1) / 10.0);
        WindowsMediaPlayer1->Play();
        txtRate->setText(RateText(WindowsMediaPlayer1->Rate()));
    } catch (...) {
    }
}

// Each step runs on its own through resumeNext, so a failing one does not stop the others; the
// height leaves 1200 twips, the 400-twip top row among them.
void frmWMPPlayer::Form_Resize() {
    resumeNext([this] { PlaceCloseButton(); });
    resumeNext([this] { WindowsMediaPlayer1->setWidth(Width() - 200); });
    resumeNext([this] { WindowsMediaPlayer1->setHeight(Height() - 1200); });
}

void frmWMPPlayer::cmdSMSClose_Click() {
    resumeNext([this] { WindowsMediaPlayer1->Stop(); });
    resumeNext([this] { WindowsMediaPlayer1->Close(); });
    resumeNext([this] { Unload(); });
}

void frmWMPPlayer::Form_Unload(int&) {
    // The timer stops first, so no tick recentres the watermark during the unload; the player is
    // stopped and closed before DoEvents runs pending events.
    resumeNext([this] { Timer1->setEnabled(false); });
    // The unload's steps run whole, whatever the waits find.
    resumeNext([] { static_cast<void>(Module1::WaitSeconds(0.001f)); });
    resumeNext([this] { WindowsMediaPlayer1->Stop(); });
    resumeNext([this] { WindowsMediaPlayer1->Close(); });
    resumeNext([] { static_cast<void>(DoEvents()); });
    resumeNext([] { Forms::unload<frmWater>(); });
}

void frmWMPPlayer::WindowsMediaPlayer1_Error() {
    ReportPlaybackError();
}

void frmWMPPlayer::WindowsMediaPlayer1_StatusChange() {
    // The player's own full-screen mode is left at once: the window is the player's whole screen.
    resumeNext([this] {
        if (WindowsMediaPlayer1->FullScreen())
            WindowsMediaPlayer1->setFullScreen(false);
    });
}

// The button value is a bit mask: only the right button, alone or with the left, opens the menu.
void frmWMPPlayer::WindowsMediaPlayer1_MouseDown(int button, int, double x, double y) {
    if (button != MouseButton::vbRightButton && button != (MouseButton::vbLeftButton | MouseButton::vbRightButton))
        return;
    resumeNext([this, x, y] {
        WindowsMediaPlayer1->setEnabled(false);
        WindowsMediaPlayer1->setEnabled(true);
        // x and y are twips on the control, turned into pixels, then into screen coordinates.
        emit MenuRequested(WindowsMediaPlayer1->mapToGlobal(QPoint(Twips::toPixels(x), Twips::toPixels(y))));
    });
}
