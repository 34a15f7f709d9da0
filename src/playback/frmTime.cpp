#include "playback/frmTime.h"

#include "playback/frmWater.h"

#include <QFontMetrics>

frmTime::frmTime() : Form(QStringLiteral("frmTime")) {
    MakeOverlayWindow(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    Move(0, 0, 4260, 645);

    lblTime =
        placed(new Label(this, QStringLiteral("lblTime"), QStringLiteral("00:00:00 / 00:00:00")), 0, 0, 4110, 555);
    QFont font = vbFont(QStringLiteral("新細明體"), 27.75);
    // The faces that stand in for the design face draw these digits wider: narrowed to the
    // design width, the whole text fits the window, as it was drawn to.
    const int designWidth = Twips::toPixels(4110);
    const int drawn = QFontMetrics(font).horizontalAdvance(lblTime->Caption());
    if (drawn > designWidth)
        font.setStretch(std::max(50, designWidth * 100 / drawn));
    lblTime->setFont(font);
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
