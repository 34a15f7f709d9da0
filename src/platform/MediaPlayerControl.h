#pragma once

#include "platform/Controls.h"
#include "platform/VbError.h"

#include <QWidget>

// The media player control that a player window embeds: a video area with the player's own set of
// controls below it. Setting URL opens the address and starts playing it by itself. Operations that
// the player cannot carry out raise VbError.
// The error of a media player that cannot be made on this computer.
inline VbError MediaPlayerCannotBeCreated() {
    return VbError(vbErrCannotCreate, QStringLiteral("無法建立 Media Player 播放元件"));
}

class MediaPlayerControl : public QWidget, public ControlProps {
    Q_OBJECT
public:
    explicit MediaPlayerControl(QWidget* parent) : QWidget(parent), ControlProps(this) {}

    virtual QString URL() const = 0;
    // Opens the address, without the blanks around it, and plays it. An address that is no stream on the network
    // (PlayerComponents::IsNetworkStream), the empty one included, raises Error with nothing opened.
    virtual void setURL(const QString& url) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Closes the current media.
    virtual void Close() = 0;
    // Playback rate, 1 being normal speed.
    virtual double Rate() const = 0;
    virtual void setRate(double rate) = 0;
    // The player's own full-screen mode.
    virtual bool FullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;

signals:
    // Once for each failure of the media opened last.
    void Error();
    // The player's state or the media's status changed.
    void StatusChange();
    // A mouse button was pressed over the video: the buttons held (1 left, 2 right, 4 middle),
    // the shift state and the place in twips.
    void MouseDown(int button, int shift, double x, double y);
};
