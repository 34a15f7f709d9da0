#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The playback rate as the rate text shows it: one decimal with the user's decimal point, then "x".
QString RateText(double rate);

// The rate in whole tenths, as the speed buttons count it: a player that sums its steps in binary
// reports 0.10000000000000014 after nine steps down from 1, which is still one tenth.
int RateTenths(double rate);

// Centres the watermark window on the whole of a window (not its video), in twips; using the
// watermark loads it, hidden, when it is not loaded.
void CentreWatermarkOn(const Form* window);

// What the two player windows share: a maximised window without border or taskbar button, with the
// speed buttons, the rate text and the close button along its top edge, and a 3-second timer that
// keeps the watermark over it. The window that starts a player hears of its playback error by the
// signal PlaybackError; a player window knows nothing of the window that started it.
class PlayerWindow : public Form {
    Q_OBJECT
public:
    CommandButton* cmdSpeedUp;
    CommandButton* cmdSpeedDown;
    TextBox* txtRate;
    CommandButton* cmdSMSClose;
    Timer* Timer1;

signals:
    // Playback failed: the three lines of the error panel that the student is to see.
    void PlaybackError(const QString& line1, const QString& line2, const QString& line3);

protected:
    PlayerWindow(const QString& name, double designWidth, double designHeight);

    // The timer's steps: the watermark loaded when it was not, shown at its size and opacity, in
    // front, centred here.
    void Timer1_Timer();
    // The watermark stays centred on the window as the window gets its size or moves.
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A playback error: the watermark goes, PlaybackError tells the error panel's lines, this window unloads.
    void ReportPlaybackError();
    // The close button keeps 200 twips from the right edge.
    void PlaceCloseButton();
    // The top row is drawn over a video that lies beneath it.
    void KeepTopRowOverVideo();
    // Under X, when every control on the window is a native window of its own: the window's own
    // background, where no control covers it, is a native window beneath them all that the X server
    // fills with the window's colour, and Qt paints nothing of the window itself.
    void LeaveBackgroundToTheServer();

private:
    void KeepWatermarkCentred();

    QWidget* background_ = nullptr;
};
