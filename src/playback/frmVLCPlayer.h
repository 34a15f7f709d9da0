#pragma once

#include "platform/VlcPluginControl.h"
#include "playback/PlayerWindow.h"

// A time in milliseconds as the time window shows it: hours (as many digits as they take), minutes
// and seconds, each of at least two digits, the milliseconds cut off: 3723000 gives "01:02:03".
QString ClockText(qint32 ms);

// Plays one part of a lesson in the VLC player control, which the window makes when it loads, with
// the time window beside the close button. The speed buttons change the rate without pausing.
class frmVLCPlayer : public PlayerWindow {
    Q_OBJECT
public:
    frmVLCPlayer();
    VlcPluginControl* VLC1 = nullptr;

    // Hands the media address, exactly as given, to the player and starts it. Errors pass to the caller.
    void ToPlay(const QString& address);

    void cmdSpeedUp_Click();
    void cmdSpeedDown_Click();
    void cmdSMSClose_Click();
    void VLC1_MediaPlayerEncounteredError();
    void VLC1_MediaPlayerTimeChanged(int newTime);

protected:
    // Makes the player control and shows the time window. Errors pass to the code that shows the window.
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    // The player control; raises VbError when there is none.
    VlcPluginControl& plugin() const;
};
