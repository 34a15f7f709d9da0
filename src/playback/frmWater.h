#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Overlay.h"

// The watermark: a small borderless topmost window without a taskbar button that lies faintly over
// the video with the student's number and name. Its width follows the text; its height stays.
class frmWater : public Form {
    Q_OBJECT
public:
    frmWater();
    Label* Label1;

    void MakeTransparent(QWidget* window, int alpha) { ::MakeTransparent(window, alpha); }

    // The watermark text of a student: the number, "," and the name, the name cut short with "…"
    // where the whole would be wider than the screen, so that the window fits the screen and the
    // number always shows.
    QString TextFor(const QString& number, const QString& name) const;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void Label1_Change();
};
