#include "playback/frmWater.h"

#include "startup/Module1.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

frmWater::frmWater() : Form(QStringLiteral("frmWater")) {
    MakeOverlayWindow(this);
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
const QChar kLeftToRightIsolate(0x2066);
const QChar kPopDirectionalIsolate(0x2069);
const QChar kEllipsis(0x2026);

// What of a name may show: no control characters (tabs and line breaks among them), no line or
// paragraph separators, no format characters (the direction marks, embeddings, overrides and
// isolates, and the zero-width characters) and no half of a broken surrogate pair.
QString readable(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        qsizetype n = 1;
        char32_t c = name.at(i).unicode();
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            n = 2;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            break;
        default:
            shown.append(QStringView(name).mid(i, n));
        }
        i += n;
    }
    return shown;
}
} // namespace

QString frmWater::TextFor(const QString& number, const QString& name) const {
    const QString lead = number + QLatin1Char(',');
    // Set apart, the name's own direction cannot reorder the number and the comma before it.
    auto text = [&lead](const QString& part) {
        return part.isEmpty() ? lead : lead + kLeftToRightIsolate + part + kPopDirectionalIsolate;
    };
    QString part = readable(name);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return text(part);
    const int room = screen->availableGeometry().width();

    // Measured as the label lays the text out.
    QLabel probe;
    probe.setTextFormat(Label1->textFormat());
    probe.setAlignment(Label1->alignment());
    probe.setMargin(Label1->margin());
    probe.setIndent(Label1->indent());
    probe.setFont(Label1->font());
    auto width = [&probe](const QString& t) {
        probe.setText(t);
        return probe.sizeHint().width();
    };

    // A name of more characters than the screen has pixels does not fit: only as much of it is measured.
    if (part.size() > room) {
        qsizetype keep = room;
        if (keep > 0 && part.at(keep - 1).isHighSurrogate())
            --keep;
        part = part.left(keep) + kEllipsis;
    }
    if (width(text(part)) <= room)
        return text(part);
    const QFontMetrics metrics(Label1->font());
    int budget = room - width(lead);
    for (;;) {
        const QString shown = text(metrics.elidedText(part, Qt::ElideRight, std::max(0, budget)));
        const int over = width(shown) - room;
        if (over <= 0 || budget <= 0)
            return shown;
        budget -= over;
    }
}

void frmWater::Restore() {
    Move(Left(), Top(), Label1->Width(), 855);
    RestoreOverlay(this);
}

void frmWater::Label1_Change() {
    setWidth(Label1->Width());
}

void frmWater::Form_Unload(int&) {
    SetTopmost(this, false);
}
