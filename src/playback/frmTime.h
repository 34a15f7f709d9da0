#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The small translucent topmost window at the top edge of the screen that shows the play position
// and the length of the media beside the VLC window's close button.
class frmTime : public Form {
    Q_OBJECT
public:
    frmTime();
    Label* lblTime;

    void MakeTransparent(QWidget* window, int alpha);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
};
