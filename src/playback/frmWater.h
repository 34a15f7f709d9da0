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

    // The watermark text of a student: the number, "," and the name, so that the number always
    // reads first, left to right and whole. The name comes from the school's server: what would
    // move, hide or break the text (control characters, tabs, line breaks, direction marks and
    // zero-width characters) is left out, and the rest is set apart in a left-to-right run of its
    // own, cut short with "…" where the whole would be wider than the screen.
    QString TextFor(const QString& number, const QString& name) const;

    // Takes back what the desktop may have done to the window: shown, as wide as its text and of its
    // own height, at its opacity.
    void Restore();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void Label1_Change();
};
