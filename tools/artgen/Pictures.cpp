#include "Pictures.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

using namespace art;

namespace {

// ---- Palette. The buttons are the same in every look; only the backgrounds, the panels behind
// them and the week-row buttons of school L358 change.

const QColor Navy(0x1B, 0x3A, 0x57);  // words on light ground
const QColor Ink(0x1E, 0x4D, 0x74);   // words on light buttons
const QColor Teal(0x2A, 0x8F, 0xA6);  // accents and icons
const QColor Coral(0xD0, 0x57, 0x4E); // the way out
const QColor Alert(0xD6, 0x45, 0x41);
const QColor DarkShade(0, 0, 0, 70);
const QColor LightShade(255, 255, 255, 170);

const Face Primary{QColor(0x45, 0xA8, 0xD0), QColor(0x1F, 0x72, 0xA4), QColor(0x19, 0x5E, 0x88), Qt::white};
const Face PrimaryDown{QColor(0x19, 0x5A, 0x84), QColor(0x25, 0x74, 0xA5), QColor(0x15, 0x4C, 0x70), Qt::white};
const Face Secondary{QColor(0xFF, 0xFF, 0xFF), QColor(0xE1, 0xEB, 0xF4), QColor(0x9B, 0xB6, 0xCB), Ink};
const Face SecondaryDown{QColor(0xCC, 0xDB, 0xE8), QColor(0xE2, 0xEB, 0xF3), QColor(0x86, 0xA3, 0xBA), Ink};
const Face Green{QColor(0x6C, 0xBE, 0x6A), QColor(0x36, 0x8A, 0x3F), QColor(0x2C, 0x73, 0x35), Qt::white};
const Face GreenDown{QColor(0x2E, 0x79, 0x37), QColor(0x3F, 0x93, 0x49), QColor(0x24, 0x60, 0x2C), Qt::white};
const Face Mint{QColor(0xF4, 0xFB, 0xFC), QColor(0xD5, 0xEC, 0xF1), QColor(0x7F, 0xB6, 0xC4), QColor(0x1C, 0x5B, 0x70)};

// A raised button: its shadow below it, then its face.
void raised(QPainter& p, const QRectF& face, qreal radius, const Face& f, int spread = 3) {
    shadow(p, face.translated(0, spread * 0.5), radius, spread, 70);
    buttonFace(p, face, radius, f, false);
}

// The same button pushed in: no shadow, the face a pixel lower and to the right.
QRectF pushed(QPainter& p, const QRectF& face, qreal radius, const Face& f) {
    const QRectF r = face.translated(1, 1);
    buttonFace(p, r, radius, f, true);
    return r;
}

QColor shadeFor(const Face& f) {
    return f.text == Qt::white ? DarkShade : LightShade;
}

// ---- Backgrounds: a diagonal gradient, a soft glow, a few faint discs and three waves along the
// bottom, all placed relative to the picture so that they survive being stretched.

struct Scene {
    QColor from, middle, to; // gradient from the top-left to the bottom-right corner
    QColor glow;
    QPointF glowAt; // as fractions of the width and height
    QColor waveLight, waveDark;
    quint32 seed; // places the discs
};

void scene(QPainter& p, const QSizeF& s, const Scene& sc) {
    const qreal w = s.width(), h = s.height();
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, sc.from);
    g.setColorAt(0.55, sc.middle);
    g.setColorAt(1, sc.to);
    p.fillRect(QRectF(0, 0, w, h), g);

    QRadialGradient glow(QPointF(sc.glowAt.x() * w, sc.glowAt.y() * h), 0.75 * w);
    glow.setColorAt(0, withAlpha(sc.glow, 80));
    glow.setColorAt(0.5, withAlpha(sc.glow, 25));
    glow.setColorAt(1, withAlpha(sc.glow, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);

    // Faint discs, each with a soft rim: a small linear congruential sequence places them.
    quint32 x = sc.seed;
    auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return qreal(x >> 8) / qreal(1u << 24);
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const QPointF c(next() * w, next() * h * 0.8);
        const qreal r = (0.03 + next() * 0.11) * w;
        QRadialGradient disc(c, r);
        const int a = 10 + int(next() * 16);
        disc.setColorAt(0, QColor(255, 255, 255, a / 2));
        disc.setColorAt(0.85, QColor(255, 255, 255, a));
        disc.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(disc);
        p.drawEllipse(c, r, r);
    }

    const QColor waves[] = {withAlpha(sc.waveLight, 22), withAlpha(sc.waveDark, 30), withAlpha(sc.waveLight, 16)};
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        const qreal y0 = h * (0.70 + 0.07 * k), y1 = h * (0.78 + 0.05 * k);
        wave.moveTo(0, y0);
        wave.cubicTo(w * (0.30 + 0.05 * k), y0 - h * 0.12, w * (0.62 - 0.04 * k), y1 + h * 0.10, w, y1 - h * 0.06);
        wave.lineTo(w, h);
        wave.lineTo(0, h);
        wave.closeSubpath();
        p.setBrush(waves[k]);
        p.drawPath(wave);
    }
}

const Scene CommonScene{
    QColor(0x24, 0x5F, 0x9C), QColor(0x2D, 0x86, 0xAE), QColor(0x3A, 0xA8, 0xA2), QColor(0xE6, 0xF6, 0xFF),
    QPointF(0.28, 0.08),      QColor(255, 255, 255),    QColor(0x0E, 0x3A, 0x5C), 0x5eed1u};
const Scene L358Scene{
    QColor(0x2C, 0x7A, 0x4B), QColor(0x5C, 0xA2, 0x55), QColor(0xA9, 0xCC, 0x68), QColor(0xFF, 0xF3, 0xC4),
    QPointF(0.80, 0.06),      QColor(255, 255, 255),    QColor(0x1A, 0x4D, 0x2C), 0x358u};
const Scene L374Scene{
    QColor(0x2B, 0x37, 0x78), QColor(0x5A, 0x4B, 0x96), QColor(0xA8, 0x6A, 0x9E), QColor(0xFF, 0xDC, 0xE8),
    QPointF(0.70, 0.10),      QColor(255, 255, 255),    QColor(0x1B, 0x1F, 0x4A), 0x374u};

// The panel picture of the common look. The panels draw it unscaled from their top-left corner
// and show 337 x 305 (login), 844 x 438 (classes) or 609 x 417 (parts) pixels of it, so it is
// even across and changes only slowly downwards; around the player choice (rows 240 to 440) it is
// exactly the option buttons' background colour.
void panelPaper(QPainter& p, const QSizeF& s) {
    const QColor paper(0xF9, 0xF3, 0xEE);
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(0xFE, 0xFC, 0xFA));
    g.setColorAt(240 / s.height(), paper);
    g.setColorAt(440 / s.height(), paper);
    g.setColorAt(1, QColor(0xF1, 0xE9, 0xE0));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    QLinearGradient band(0, 0, 900, 0);
    band.setColorAt(0, Teal);
    band.setColorAt(1, QColor(0x45, 0xA8, 0xD0));
    p.fillRect(QRectF(0, 0, s.width(), 4), band);
    p.fillRect(QRectF(0, 4, s.width(), 1), QColor(255, 255, 255, 200));
}

// ---- Login panel

// The frame of a login field. Its box shows the top-left 265 x 57 pixels and holds the white text
// box at (16, 8), 177 x 27; the frame is a white, slightly sunken field around it.
void fieldFrame(QPainter& p, const QColor& border, bool onWhite) {
    const QRectF field(1.5, 1.5, 261, 44);
    p.setPen(Qt::NoPen);
    if (onWhite) {
        shadow(p, field.translated(0, 1), 9, 3, 40);
    } else {
        p.setBrush(QColor(255, 255, 255, 200)); // a light edge below: the field lies lower than the paper
        p.drawRoundedRect(field.translated(0, 1), 9, 9);
    }
    QPainterPath path;
    path.addRoundedRect(field, 9, 9);
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.save();
    p.setClipPath(path);
    QLinearGradient inner(0, field.top(), 0, field.top() + 5);
    inner.setColorAt(0, QColor(0, 0, 0, 30));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(field, inner);
    p.restore();
    p.setPen(QPen(border, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void loginButton(QPainter& p, const QSizeF&) {
    const QRectF face(2, 1, 221, 69);
    raised(p, face, 14, Primary, 5);
    iconWords(p, face, Icon::Search, 26, Qt::white, QStringLiteral("開始查詢"), font(Sans, 30, true), Qt::white,
              Place::Left, 10, DarkShade);
}

void clearButton(QPainter& p, bool down) {
    QRectF face(2, 1, 72, 73);
    if (down)
        face = pushed(p, face, 14, SecondaryDown);
    else
        raised(p, face, 14, Secondary, 5);
    iconWords(p, face, Icon::Eraser, 22, Teal, QStringLiteral("清除"), font(Sans, 21, true), Ink, Place::Above, 6,
              LightShade);
}

void loginError(QPainter& p, const QSizeF& s) {
    const QRectF all(0, 0, s.width(), s.height());
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(0xFF, 0xF4, 0xF3));
    g.setColorAt(1, QColor(0xFA, 0xDF, 0xDD));
    p.fillRect(all, g);
    p.fillRect(QRectF(0, 0, 6, s.height()), Alert);
    p.setPen(QPen(QColor(0xE3, 0xA5, 0xA2), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    iconWords(p, all.adjusted(6, 0, 0, 0), Icon::Warning, 34, Alert, QStringLiteral("帳號或密碼錯誤"),
              font(Sans, 27, true), QColor(0xA3, 0x22, 0x27), Place::Left, 12);
}

void loginHelp(QPainter& p, const QSizeF& s) {
    const QFont f = font(Sans, 19);
    icon(p, Icon::Info, QRectF(5, 11, 21, 21), Teal);
    wordsLeft(p, QRectF(34, 6, s.width() - 34, 30), QStringLiteral("原始密碼為身分證末四碼"), f, Navy);
    wordsLeft(p, QRectF(34, 36, s.width() - 34, 30), QStringLiteral("無法使用請聯絡負責老師"), f, Navy);
}

void fieldWord(QPainter& p, const QSizeF& s, const QString& text) {
    words(p, QRectF(QPointF(0, 0), s), text, font(Sans, 24, true), Navy);
}

// ---- Side buttons: tabs that hang over the right edge of the window, whose right part is cut
// off (63 px of the logout tab, 87 px of the back tab), so the words stand in the left 170 px.

const Face Tab{QColor(0xFF, 0xFF, 0xFF), QColor(0xE2, 0xEC, 0xF4), QColor(0xA4, 0xBC, 0xCF), Ink};
const Face TabDown{QColor(0xCF, 0xDD, 0xE9), QColor(0xE3, 0xEB, 0xF2), QColor(0x8F, 0xAA, 0xC0), Ink};

void sideTab(QPainter& p, const QSizeF& s, Icon which, const QColor& iconColor, const QString& text, qreal px,
             bool down) {
    QRectF face(4, 3, s.width() + 20, s.height() - 10);
    if (down)
        face = pushed(p, face, 20, TabDown);
    else
        raised(p, face, 20, Tab, 5);
    // A coloured strip along the left edge marks the tab.
    QPainterPath path;
    path.addRoundedRect(face.adjusted(0.5, 0.5, 0, -0.5), 20, 20);
    p.save();
    p.setClipPath(path);
    p.fillRect(QRectF(face.left(), face.top(), 6, face.height()), withAlpha(iconColor, 220));
    p.restore();
    iconWords(p, QRectF(face.left() + 6, face.top(), 164, face.height()), which, px + 4, iconColor, text,
              font(Sans, px, true), Ink, Place::Above, 5, LightShade);
}

// ---- Class panel

void header(QPainter& p, const QSizeF& s, const QString& text, const QColor& tint, const QColor& accent,
            const QColor& ink) {
    const QRectF r(0.5, 3.5, s.width() - 1, s.height() - 7);
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, mix(tint, Qt::white, 0.5));
    g.setColorAt(1, tint);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.save();
    p.setClipPath(path);
    p.fillRect(QRectF(r.left(), r.top(), 5, r.height()), accent);
    p.restore();
    p.setPen(QPen(mix(tint, accent, 0.35), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    words(p, r.adjusted(5, 0, 0, 0), text, font(Sans, 19, true), ink, LightShade);
}

const QColor HeaderTint(0xDC, 0xEC, 0xF4);
const QColor GreenTint(0xDF, 0xF0, 0xDA);

// The week-row button "我要補課": released 108 x 26; the common pressed picture is 107 x 28.
void rowButton(QPainter& p, const QSizeF& s, const Face& f, bool down) {
    QRectF face(1, 0.5, s.width() - 2, s.height() - 3.5);
    if (down)
        face = pushed(p, QRectF(1, 0.5, s.width() - 3, s.height() - 4), 7, f);
    else
        raised(p, face, 7, f, 2);
    iconWords(p, face, Icon::Play, 13, f.text, QStringLiteral("我要補課"), font(Sans, 15, true), f.text, Place::Left, 4,
              shadeFor(f));
}

// A status in place of the row button: a flat pill, so that it does not read as a button.
void statusTag(QPainter& p, const QSizeF& s, const QString& text, const QColor& tint, const QColor& ink) {
    const QRectF r(1, 1.5, s.width() - 2, s.height() - 3);
    p.setPen(QPen(mix(tint, ink, 0.3), 1));
    p.setBrush(tint);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
    words(p, r, text, font(Sans, 15, true), ink);
}

// A line across the panel, fading in and out at its ends.
void rule(QPainter& p, const QSizeF& s, const QColor& c, qreal thickness) {
    QLinearGradient g(0, 0, s.width(), 0);
    g.setColorAt(0, withAlpha(c, 0));
    g.setColorAt(0.04, c);
    g.setColorAt(0.96, c);
    g.setColorAt(1, withAlpha(c, 0));
    const qreal top = (s.height() - thickness) / 2;
    p.fillRect(QRectF(0, top, s.width(), thickness), g);
    QLinearGradient light(0, 0, s.width(), 0);
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(0.04, QColor(255, 255, 255, 200));
    light.setColorAt(0.96, QColor(255, 255, 255, 200));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, top + thickness, s.width(), 1), light);
}

void pageButton(QPainter& p, const QSizeF&, const QString& text, Icon arrow, Place place) {
    const QRectF face(1, 0.5, 153, 51);
    raised(p, face, 12, Secondary, 5);
    iconWords(p, face, arrow, 16, Teal, text, font(Sans, 22, true), Ink, place, 8, LightShade);
}

// ---- Week notes and close signs

void notesSheet(QPainter& p, const QSizeF&) {
    const QRectF sheet(4, 3, 826, 309);
    shadow(p, sheet.translated(0, 2), 10, 4, 60);
    QPainterPath path;
    path.addRoundedRect(sheet, 10, 10);
    QLinearGradient paper(sheet.topLeft(), sheet.bottomLeft());
    paper.setColorAt(0, QColor(0xFF, 0xFE, 0xFB));
    paper.setColorAt(1, QColor(0xFB, 0xF5, 0xEA));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawPath(path);
    p.save();
    p.setClipPath(path);
    // The binding along the top with its holes, and a margin line down the left.
    QLinearGradient band(sheet.topLeft(), QPointF(sheet.left(), sheet.top() + 18));
    band.setColorAt(0, QColor(0x3A, 0x9C, 0xB6));
    band.setColorAt(1, QColor(0x27, 0x7D, 0x98));
    p.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 18), band);
    p.setBrush(QColor(0xFB, 0xF7, 0xEF));
    p.setPen(QPen(QColor(0x1D, 0x62, 0x78), 1));
    for (qreal x = 40; x < 780; x += 48)
        p.drawEllipse(QPointF(x, sheet.top() + 9), 3.2, 3.2);
    p.fillRect(QRectF(30, sheet.top() + 18, 1, sheet.height()), QColor(0xE7, 0x9F, 0x9C));
    p.restore();
    p.setPen(QPen(QColor(0xC9, 0xBA, 0x9C), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void closeBadge(QPainter& p, const QRectF& r, qreal radius) {
    shadow(p, r.translated(0, 1), radius, 2, 60);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xEA, 0x5A, 0x52));
    g.setColorAt(1, QColor(0xB5, 0x2B, 0x25));
    p.setPen(QPen(QColor(0x9A, 0x22, 0x1D), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const qreal m = r.width() * 0.2;
    icon(p, Icon::Cross, r.adjusted(m, m, -m, -m), Qt::white);
}

// ---- Parts panel

void partButton(QPainter& p, const QSizeF&) {
    const QRectF face(0.5, 0.5, 130, 37);
    raised(p, face, 8, Secondary, 4);
    icon(p, Icon::Play, QRectF(4.5, face.center().y() - 8.5, 17, 17), Teal);
}

void vlcButton(QPainter& p, const QSizeF& s, const Face& f) {
    const QRectF face(0.5, 0.5, s.width() - 1, s.height() - 2.5);
    raised(p, face, 6, f, 2);
    iconWords(p, face, Icon::Download, 14, Teal, QStringLiteral("點我下載安裝VLC"), font(Sans, 13, true), f.text,
              Place::Left, 5, LightShade);
}

// The popup OK buttons are boxes of 113 to 137 x 36 pixels that show the top-left part of this
// picture unscaled, with their white caption on it: the face runs across the whole width without a
// right edge, and its gradient spans the 36 visible rows.
void okFace(QPainter& p, const QSizeF& s, bool down) {
    const QRectF all(0, 0, s.width(), s.height());
    QLinearGradient g(0, 0, 0, s.height());
    if (!down) {
        g.setColorAt(0, QColor(0x4F, 0xB2, 0xD9));
        g.setColorAt(36 / s.height(), QColor(0x1F, 0x72, 0xA4));
        g.setColorAt(1, QColor(0x1A, 0x64, 0x91));
    } else {
        g.setColorAt(0, QColor(0x16, 0x55, 0x7D));
        g.setColorAt(36 / s.height(), QColor(0x24, 0x72, 0xA2));
        g.setColorAt(1, QColor(0x24, 0x72, 0xA2));
    }
    p.fillRect(all, g);
    if (!down) {
        QLinearGradient gloss(0, 0, 0, 18);
        gloss.setColorAt(0, QColor(255, 255, 255, 60));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 0, s.width(), 18), gloss);
        p.fillRect(QRectF(0, 0, s.width(), 1), QColor(0x9B, 0xD6, 0xEE));
        p.fillRect(QRectF(0, 0, 1, s.height()), QColor(0x7C, 0xC4, 0xE3));
        p.fillRect(QRectF(0, 34, s.width(), 2), QColor(0x17, 0x55, 0x7C));
    } else {
        QLinearGradient top(0, 0, 0, 5);
        top.setColorAt(0, QColor(0, 0, 0, 90));
        top.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(0, 0, s.width(), 5), top);
        QLinearGradient left(0, 0, 4, 0);
        left.setColorAt(0, QColor(0, 0, 0, 60));
        left.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(0, 0, 4, s.height()), left);
        p.fillRect(QRectF(0, 35, s.width(), 1), QColor(0x2F, 0x84, 0xB5));
    }
}

// ---- The program's icon: a play sign over an open book.

void appIcon(QPainter& p, const QSizeF& s) {
    const QRectF r(2, 2, s.width() - 4, s.height() - 4);
    shadow(p, r.translated(0, 1), 13, 2, 60);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x4D, 0xB4, 0xD6));
    g.setColorAt(1, QColor(0x1C, 0x66, 0x9A));
    p.setPen(QPen(QColor(0x17, 0x55, 0x80), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);

    QPainterPath book;
    book.moveTo(32, 40);
    book.cubicTo(26, 36, 18, 36, 11, 38);
    book.lineTo(11, 52);
    book.cubicTo(18, 50, 26, 50, 32, 54);
    book.cubicTo(38, 50, 46, 50, 53, 52);
    book.lineTo(53, 38);
    book.cubicTo(46, 36, 38, 36, 32, 40);
    book.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(book);
    p.setPen(QPen(QColor(0x1F, 0x72, 0xA4), 1.5));
    p.drawLine(QPointF(32, 41), QPointF(32, 53));

    QPainterPath play;
    play.moveTo(26, 10);
    play.lineTo(42, 21);
    play.lineTo(26, 32);
    play.closeSubpath();
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(play);
}

Picture pic(const char* name, int w, int h, std::function<void(QPainter&, const QSizeF&)> draw, bool opaque = false) {
    return Picture{QString::fromLatin1(name), QSize(w, h), opaque, std::move(draw), QSize()};
}

Picture cut(Picture p, int w, int h) {
    p.shown = QSize(w, h);
    return p;
}

} // namespace

std::vector<Picture> catalogue() {
    using P = QPainter;
    using S = QSizeF;
    const auto str = [](const char* u) { return QString::fromUtf8(u); };
    return {
        // Backgrounds and the common panel picture (held by the picture store).
        pic(
            "PicCommon", 1262, 717, [](P& p, const S& s) { scene(p, s, CommonScene); }, true),
        pic(
            "PicL358", 1920, 1075, [](P& p, const S& s) { scene(p, s, L358Scene); }, true),
        pic(
            "PicL374", 1975, 926, [](P& p, const S& s) { scene(p, s, L374Scene); }, true),
        // The panels draw it unscaled from their top-left corner, and the largest of them, the class
        // panel, is 844 x 438: the rest never shows.
        cut(pic("PicBoxCommon", 1336, 1020, panelPaper, true), 844, 438),
        // Login field frames and the VLC download button of the two skins.
        pic("imgLoginBoxCommon", 310, 79, [](P& p, const S&) { fieldFrame(p, QColor(0x9D, 0xB6, 0xCA), false); }),
        pic("imgLoginBoxWhite", 362, 97, [](P& p, const S&) { fieldFrame(p, QColor(0xB6, 0xC6, 0xD4), true); }),
        pic("imgVLCW", 165, 27, [](P& p, const S& s) { vlcButton(p, s, Secondary); }),
        pic("imgVLCG", 166, 28, [](P& p, const S& s) { vlcButton(p, s, Mint); }),
        // Week-row buttons, common and L358, and the L358 column header.
        pic("imgGoUp", 108, 26, [](P& p, const S& s) { rowButton(p, s, Primary, false); }),
        pic("imgGoDown", 107, 28, [](P& p, const S& s) { rowButton(p, s, PrimaryDown, true); }),
        pic("imgGoUp_L358", 108, 26, [](P& p, const S& s) { rowButton(p, s, Green, false); }),
        pic("imgGoDown_L358", 108, 26, [](P& p, const S& s) { rowButton(p, s, GreenDown, true); }),
        pic("imgBigL358", 133, 36,
            [str](P& p, const S& s) {
                header(p, s, str("我要補課"), GreenTint, QColor(0x3E, 0x8E, 0x4F), QColor(0x22, 0x57, 0x2C));
            }),
        // Pressed and released pictures of the clear, logout and back buttons.
        pic("imgClearUp", 76, 81, [](P& p, const S&) { clearButton(p, false); }),
        pic("imgClearDown", 76, 77, [](P& p, const S&) { clearButton(p, true); }),
        pic("imgLogoutUp", 251, 92,
            [str](P& p, const S& s) { sideTab(p, s, Icon::Exit, Coral, str("登出"), 32, false); }),
        pic("imgLogoutDown", 251, 92,
            [str](P& p, const S& s) { sideTab(p, s, Icon::Exit, Coral, str("登出"), 32, true); }),
        pic("imgPreviousUp", 265, 117,
            [str](P& p, const S& s) { sideTab(p, s, Icon::Back, Teal, str("回上一頁"), 30, false); }),
        pic("imgPreviousDown", 265, 117,
            [str](P& p, const S& s) { sideTab(p, s, Icon::Back, Teal, str("回上一頁"), 30, true); }),
        // The popup OK buttons (held by the main window).
        pic(
            "imgPointUp", 380, 60, [](P& p, const S& s) { okFace(p, s, false); }, true),
        pic(
            "imgPointDown", 339, 46, [](P& p, const S& s) { okFace(p, s, true); }, true),
        // Design pictures of single controls.
        pic("lblMain", 251, 93, [str](P& p, const S& s) { sideTab(p, s, Icon::Home, Teal, str("首頁"), 32, false); }),
        pic("cmdOK", 225, 76, loginButton),
        pic("fraError", 330, 91, loginError, true),
        pic("imgLoginSN", 65, 33, [str](P& p, const S& s) { fieldWord(p, s, str("學號")); }),
        pic("imgLoginPass", 65, 33, [str](P& p, const S& s) { fieldWord(p, s, str("密碼")); }),
        pic("imgLoginHelp", 310, 70, loginHelp),
        pic("imgGroupName", 133, 36,
            [str](P& p, const S& s) { header(p, s, str("班級名稱"), HeaderTint, Teal, Navy); }),
        pic("imgWeekName", 133, 36, [str](P& p, const S& s) { header(p, s, str("課程內容"), HeaderTint, Teal, Navy); }),
        pic("imgGoBig", 133, 36, [str](P& p, const S& s) { header(p, s, str("我要補課"), HeaderTint, Teal, Navy); }),
        pic("imgLine", 844, 5, [](P& p, const S& s) { rule(p, s, QColor(0x5A, 0xAE, 0xC4), 2); }),
        pic("lblLine", 825, 5, [](P& p, const S& s) { rule(p, s, QColor(0xC4, 0xD3, 0xDF), 1); }),
        pic("lblCannot", 108, 26,
            [str](P& p, const S& s) {
                statusTag(p, s, str("不可以上"), QColor(0xFB, 0xE4, 0xE3), QColor(0xA8, 0x34, 0x34));
            }),
        pic("lblNotLack", 108, 26,
            [str](P& p, const S& s) {
                statusTag(p, s, str("沒有缺課"), QColor(0xE2, 0xF2, 0xE4), QColor(0x2C, 0x6E, 0x44));
            }),
        pic("lblNotUpload", 108, 26,
            [str](P& p, const S& s) {
                statusTag(p, s, str("尚未上傳"), QColor(0xF5, 0xEC, 0xD9), QColor(0x85, 0x62, 0x25));
            }),
        pic("cmdPrevious", 155, 57,
            [str](P& p, const S& s) { pageButton(p, s, str("上一頁"), Icon::Left, Place::Left); }),
        pic("cmdNext", 155, 57,
            [str](P& p, const S& s) { pageButton(p, s, str("下一頁"), Icon::Right, Place::Right); }),
        pic("imgShowOK", 250, 30,
            [str](P& p, const S& s) {
                wordsLeft(p, QRectF(QPointF(2, 0), s), str("只顯示可補的課程"), font(Sans, 19), Navy);
            }),
        pic("imgWeekNote", 844, 318, notesSheet),
        pic("picWeekNoteClose", 28, 31, [](P& p, const S&) { closeBadge(p, QRectF(1.5, 2.5, 25, 25), 12.5); }),
        pic("imgDisk", 131, 41, partButton),
        pic("cmdSMSClose", 28, 28, [](P& p, const S&) { closeBadge(p, QRectF(1, 1, 26, 26), 4); }),
        pic("icon", 64, 64, appIcon),
    };
}

std::vector<Picture> launcherIcons() {
    std::vector<Picture> icons;
    for (int size : {16, 22, 24, 32, 48, 128, 256})
        icons.push_back(pic(QByteArray::number(size).constData(), size, size, [](QPainter& p, const QSizeF& s) {
            p.scale(s.width() / 64, s.height() / 64);
            appIcon(p, QSizeF(64, 64));
        }));
    return icons;
}
