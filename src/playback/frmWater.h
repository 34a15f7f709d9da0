#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// Makes a window translucent at the given alpha (0 to 255) when, and only when, the environment
// variable "OS" is not empty; otherwise the window stays opaque. A desktop shows the translucency
// through its compositor.
void MakeTransparent(QWidget* window, int alpha);

// The watermark: a small borderless topmost window with the student's number and name that lies
// faintly over the video.
class frmWater : public Form {
    Q_OBJECT
public:
    frmWater();
    Label* Label1;

    void MakeTransparent(QWidget* window, int alpha) { ::MakeTransparent(window, alpha); }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void Label1_Change();
};
