#pragma once

#include "platform/Forms.h"
#include "platform/MediaPlayerControl.h"
#include "platform/VlcPluginControl.h"

// The hidden test windows of the player start: loading one makes one player control, and a load
// that raises an error tells that the player cannot be made on this computer. Never shown.
class frmTestWMP : public Form {
    Q_OBJECT
public:
    frmTestWMP() : Form(QStringLiteral("frmTestWMP")) {}
    MediaPlayerControl* WindowsMediaPlayer1 = nullptr;

protected:
    void Form_Load() override;
};

class frmTestVLC : public Form {
    Q_OBJECT
public:
    frmTestVLC() : Form(QStringLiteral("frmTestVLC")) {}
    VlcPluginControl* VLCPlugin21 = nullptr;

protected:
    void Form_Load() override;
};
