#include "playback/frmWater.h"

#include "startup/Module1.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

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
    Forms::onEvent(Label1, &Label::Change, this, &frmWater::Label1_Change);

    // Each new window starts in the centre of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmWater::Form_Load() {
    MakeTransparent(this, 15);
    SetTopmost(this, true);
    Label1->setCaption(TextFor(Module1::StudentNo, Module1::StudentName));
}

namespace {
const int kLabelSlack = 4; // pixels
} // namespace

QString frmWater::TextFor(const QString& number, const QString& name) const {
    const QString lead = number + QLatin1Char(',');
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return lead + name;
    const QFontMetrics metrics(Label1->font());
    // The label may measure a pixel or two more than the advance of its text.
    const int room = std::max(0, screen->availableGeometry().width() - metrics.horizontalAdvance(lead) - kLabelSlack);
    if (name.size() <= room) {
        if (metrics.horizontalAdvance(name) <= room)
            return lead + name;
        return lead + metrics.elidedText(name, Qt::ElideRight, room);
    }
    // A name of more characters than the room has pixels does not fit: only as much of it is measured.
    qsizetype keep = room;
    if (keep > 0 && name.at(keep - 1).isHighSurrogate())
        --keep;
    return lead + metrics.elidedText(name.left(keep) + QChar(0x2026), Qt::ElideRight, room);
}

void frmWater::Label1_Change() {
    setWidth(Label1->Width());
}

void frmWater::Form_Unload(int&) {
    SetTopmost(this, false);
}
