#pragma once

#include "platform/Controls.h"
#include "platform/VbError.h"

#include <QWidget>

// The VLC player control that the VLC window embeds: the video of one playlist item. Its events are
// delivered on the user-interface thread, never after the control was destroyed. Operations that
// the player cannot carry out raise VbError.
// The error of a VLC player that cannot be made on this computer.
inline VbError VlcPlayerCannotBeCreated() {
    return VbError(vbErrCannotCreate, QStringLiteral("無法建立 VLC 播放元件"));
}

class VlcPluginControl : public QWidget, public ControlProps {
    Q_OBJECT
public:
    explicit VlcPluginControl(QWidget* parent) : QWidget(parent), ControlProps(this) {}

    // Whether the player may switch to its own full-screen mode.
    virtual void setFullscreenEnabled(bool on) = 0;
    // Adds a media address, exactly as given, to the playlist.
    virtual void PlaylistAdd(const QString& mrl) = 0;
    // Plays the last address added, without the blanks around it. An address that is no stream on the network
    // (PlayerComponents::IsNetworkStream), the empty one included, raises MediaPlayerEncounteredError
    // with nothing opened.
    virtual void PlaylistPlay() = 0;
    virtual void PlaylistStop() = 0;
    // Playback rate, 1 being normal speed.
    virtual double InputRate() const = 0;
    virtual void setInputRate(double rate) = 0;
    // Length of the current media in milliseconds; 0 or -1 while it is not known.
    virtual double InputLength() const = 0;

signals:
    // The media could not be opened or played, or no picture could be shown.
    void MediaPlayerEncounteredError();
    // The play position in milliseconds.
    void MediaPlayerTimeChanged(int newTime);
};
