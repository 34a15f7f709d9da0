#include "playback/frmTime.h"

#include "playback/frmWater.h"

frmTime::frmTime() : Form(QStringLiteral("frmTime")) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    Move(0, 0, 4260, 645);

    lblTime =
        placed(new Label(this, QStringLiteral("lblTime"), QStringLiteral("00:00:00 / 00:00:00")), 0, 0, 4110, 555);
    lblTime->setFont(vbFont(QStringLiteral("新細明體"), 27.75));
    lblTime->setForeColor(vbColor(0x404040));
    lblTime->setTransparent(true);
    lblTime->setAutoSize(true);
}

void frmTime::MakeTransparent(QWidget* window, int alpha) {
    ::MakeTransparent(window, alpha);
}

void frmTime::Form_Load() {
    MakeTransparent(this, 50);
    // Topmost from the load on (the window flags), without moving, sizing or showing it.
    setTop(0);
}

void frmTime::Form_Unload(int&) {
    // Leaves the topmost band.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}
