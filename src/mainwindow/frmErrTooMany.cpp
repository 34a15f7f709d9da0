/*
 * Shows a borderless light strip centred on the primary screen that counts down from 10 seconds
 * and then unloads itself. The count is kept only in lblSecond's caption: Form_Load resets it and
 * starts Timer1, and each tick reads it back and lowers it.
 */
#include "mainwindow/frmErrTooMany.h"

#include "platform/Captions.h"
#include "service/Protocol.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
Label* lineLabel(QWidget* parent, const QString& name, const QString& caption, double left) {
    return newCaption(parent, name, caption, {vbFont(QStringLiteral("新細明體"), 18)}, left, 120);
}
} // namespace

frmErrTooMany::frmErrTooMany() : Form(QStringLiteral("frmErrTooMany")) {
    // No caption bar and no control box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, vbColor(0xC0FFFF));
    setPalette(p);
    resize(Twips::toPixels(5670), Twips::toPixels(600));

    Label1 = lineLabel(this, QStringLiteral("Label1"), QStringLiteral("輸入錯誤太多次，系統鎖定"), 240);
    lblSecond = lineLabel(this, QStringLiteral("lblSecond"), QStringLiteral("10"), 4680);
    Label2 = lineLabel(this, QStringLiteral("Label2"), QStringLiteral("秒"), 5115);
    Timer1 = new Timer(this, QStringLiteral("Timer1"), 1000, false);
    Forms::onEvent(Timer1, &Timer::Tick, this, &frmErrTooMany::Timer1_Timer);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void frmErrTooMany::Form_Load() {
    // Resetting here makes a window that is loaded again start from 10, not from where an earlier
    // count stopped.
    lblSecond->setCaption(QStringLiteral("10"));
    // The count-down runs from the moment the window is loaded.
    Timer1->setEnabled(true);
}

void frmErrTooMany::Timer1_Timer() {
    const double left = Protocol::LeadingNumber(lblSecond->Caption());
    // From "2" the caption becomes "1". At the next tick 1 is not above 1, so the timer stops and
    // the window unloads, about ten ticks after the load.
    if (left > 1) {
        lblSecond->setCaption(QString::number(left - 1));
        return;
    }
    Timer1->setEnabled(false);
    Unload();
}
