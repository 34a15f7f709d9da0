#include "playback/frmWater.h"

#include "startup/Module1.h"

#include <QGuiApplication>
#include <QScreen>

frmWater::frmWater() : Form(QStringLiteral("frmWater")) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, vbColor(0x0E7217));
    setPalette(p);
    Move(0, 0, 5460, 855);

    Label1 = placed(new Label(this, QStringLiteral("Label1"), QStringLiteral("Label1")), 0, 0, 5415, 795);
    Label1->setFont(vbFont(QStringLiteral("標楷體"), 39.75, true));
    Label1->setForeColor(Qt::white);
    Label1->setTransparent(true);
    Label1->setAutoSize(true);
    connect(Label1, &Label::Change, this, &frmWater::Label1_Change);

    // Each new window starts in the centre of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmWater::Form_Load() {
    MakeTransparent(this, 15);
    SetTopmost(this, true);
    Label1->setCaption(Module1::StudentNo + QLatin1Char(',') + Module1::StudentName);
}

void frmWater::Label1_Change() {
    setWidth(Label1->Width());
}

void frmWater::Form_Unload(int&) {
    SetTopmost(this, false);
}
