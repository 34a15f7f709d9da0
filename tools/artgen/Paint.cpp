/*
 * Drawing helpers for the artwork: fonts set up so glyphs come only from the named family, colour
 * blending, layered soft shadows, gradient button faces, words placed by the bounds of their glyph
 * outlines, and line icons drawn on a fixed 24-unit grid. Every helper that changes pen, brush,
 * font, clip or transform wraps its work in save and restore, so callers can chain them freely.
 * iconWords ties the pieces together: it measures the words with ink, then hands the icon's box to
 * icon and the words' box to words, which draws through drawAt.
 */
#include "Paint.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace art {

// Only the Sans family is checked, so the list is either empty or holds that one name.
QStringList missingFonts() {
    QStringList missing;
    if (!QFontDatabase::families().contains(Sans))
        missing << Sans;
    return missing;
}

QFont font(const QString& family, qreal pixelSize, bool bold) {
    QFont f(family);
    // The size is rounded to whole pixels, so 19.6 becomes 20.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    // NoFontMerging keeps Qt from borrowing missing glyphs from another family, and no hinting
    // leaves outlines unsnapped to the pixel grid.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QColor mix(const QColor& a, const QColor& b, qreal t) {
    // Each channel, alpha included, moves linearly from a to b: a red of 0.2 and 0.8 at t = 0.25
    // gives 0.35.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

void shadow(QPainter& p, const QRectF& r, qreal radius, int spread, int alpha) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = spread; i >= 1; --i) {
        // The outer layers are faint; together they fade out over `spread` pixels.
        const qreal t = 1.0 - qreal(i - 1) / spread;
        // Layers are painted from the widest inwards, so the inner area is covered by every layer.
        // For spread 3 and alpha 70, the alphas run 5, 21 and 47, outermost first.
        p.setBrush(QColor(0, 0, 0, qRound(alpha * t * t / spread * 2)));
        // Each layer grows by i - 1 pixels on every side, and its corner radius grows by the same
        // amount, so the corners stay concentric.
        p.drawRoundedRect(r.adjusted(-i + 1, -i + 1, i - 1, i - 1), radius + i - 1, radius + i - 1);
    }
    p.restore();
}

void buttonFace(QPainter& p, const QRectF& r, qreal radius, const Face& face, bool pressed) {
    p.save();
    // The half-pixel inset puts the 1-pixel border drawn at the end on pixel centres, so it stays
    // sharp.
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);

    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, face.top);
    g.setColorAt(1, face.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);

    // The clip keeps the gloss and inner-shadow rectangles inside the rounded outline.
    p.setClipPath(path);
    if (!pressed) {
        // A faint gloss over the upper half and a light line just inside the top edge.
        QLinearGradient gloss(body.topLeft(), QPointF(body.left(), body.top() + body.height() * 0.55));
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawRect(body);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.drawLine(QPointF(body.left() + radius * 0.6, body.top() + 1),
                   QPointF(body.right() - radius * 0.6, body.top() + 1));
    } else {
        // The inner shadow is capped at 6 pixels and shrinks on short buttons: a 20-pixel body
        // gets 5.
        const qreal depth = qMin<qreal>(6, body.height() * 0.25);
        QLinearGradient top(body.topLeft(), QPointF(body.left(), body.top() + depth));
        top.setColorAt(0, QColor(0, 0, 0, 80));
        top.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(top);
        p.drawRect(body);
        QLinearGradient left(body.topLeft(), QPointF(body.left() + depth * 0.6, body.top()));
        left.setColorAt(0, QColor(0, 0, 0, 50));
        left.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(left);
        p.drawRect(body);
    }
    // Clipping is dropped before the border, since half of its stroke lies outside the path and
    // would otherwise be cut away.
    p.setClipping(false);

    p.setPen(QPen(face.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// The box is measured from a baseline origin at (0, 0), so its top is negative and its left edge
// is the glyph's side bearing.
static QRectF ink(const QString& text, const QFont& f) {
    QPainterPath path;
    path.addText(0, 0, f, text);
    return path.boundingRect();
}

qreal inkWidth(const QString& text, const QFont& f) {
    return ink(text, f).width();
}

static void drawAt(QPainter& p, const QPointF& origin, const QString& text, const QFont& f, const QColor& c,
                   const QColor& shade) {
    p.save();
    p.setFont(f);
    // The shade is drawn first, one pixel lower, and the words go over it. A fully transparent
    // shade skips that pass.
    if (shade.alpha() > 0) {
        p.setPen(shade);
        p.drawText(origin + QPointF(0, 1), text);
    }
    p.setPen(c);
    p.drawText(origin, text);
    p.restore();
}

void words(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& c, const QColor& shade) {
    const QRectF b = ink(text, f);
    // The origin is shifted so the ink's centre lands on r's centre. Ink centred at x 21 in a box
    // centred at 100 gives an origin x of 79.
    drawAt(p, r.center() - b.center(), text, f, c, shade);
}

void wordsLeft(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& c) {
    const QRectF b = ink(text, f);
    // Subtracting b.left cancels the side bearing, so the first ink sits exactly on r.left.
    drawAt(p, QPointF(r.left() - b.left(), r.center().y() - b.center().y()), text, f, c, Qt::transparent);
}

void iconWords(QPainter& p, const QRectF& r, Icon which, qreal iconSize, const QColor& iconColor, const QString& text,
               const QFont& f, const QColor& textColor, Place place, qreal gap, const QColor& shade) {
    const QRectF b = ink(text, f);
    if (place == Place::Above) {
        // Icon, gap and words are stacked as one block centred vertically, with the icon on top.
        const qreal total = iconSize + gap + b.height();
        const qreal top = r.center().y() - total / 2;
        icon(p, which, QRectF(r.center().x() - iconSize / 2, top, iconSize, iconSize), iconColor);
        words(p, QRectF(r.left(), top + iconSize + gap, r.width(), b.height()), text, f, textColor, shade);
        return;
    }
    // With icon 26, gap 10, words 120 wide and r centred at 110, left is 32. Place::Left puts the
    // icon at 32 and the words at 68; Place::Right puts the words at 32 and the icon at 162.
    const qreal total = iconSize + gap + b.width();
    const qreal left = r.center().x() - total / 2;
    const qreal iconLeft = place == Place::Left ? left : left + b.width() + gap;
    const qreal wordsLeft = place == Place::Left ? left + iconSize + gap : left;
    icon(p, which, QRectF(iconLeft, r.center().y() - iconSize / 2, iconSize, iconSize), iconColor);
    // The words' box is exactly their ink width, so centring them in it puts their ink at
    // wordsLeft.
    words(p, QRectF(wordsLeft, r.top(), b.width(), r.height()), text, f, textColor, shade);
}

void icon(QPainter& p, Icon which, const QRectF& box, const QColor& c) {
    p.save();
    p.translate(box.topLeft());
    // A box that is not square stretches the grid unevenly.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    // Every icon is drawn on a 24 x 24 grid with a 2.4-unit stroke.
    QPen pen(c, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto polyline = [&p](std::initializer_list<QPointF> points) { p.drawPolyline(QPolygonF(points)); };
    QPainterPath path;
    switch (which) {
    case Icon::Search:
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.setPen(QPen(c, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        break;
    case Icon::Eraser: {
        // A tilted eraser: a filled tip and an outlined body, over a short base line.
        p.translate(12, 11);
        p.rotate(-40);
        p.drawRoundedRect(QRectF(-9, -4.5, 18, 9), 2, 2);
        // The brush is set only after the outlined body, so just the tip is filled.
        p.setBrush(c);
        p.drawRoundedRect(QRectF(-9, -4.5, 7, 9), 2, 2);
        // The box transform is rebuilt here to drop the rotation, so the base line is drawn level.
        p.resetTransform();
        p.translate(box.topLeft());
        p.scale(box.width() / 24.0, box.height() / 24.0);
        p.drawLine(QPointF(4, 21.5), QPointF(20, 21.5));
        break;
    }
    case Icon::Exit:
        polyline({{11, 3.5}, {4, 3.5}, {4, 20.5}, {11, 20.5}});
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        polyline({{16.5, 7.5}, {21, 12}, {16.5, 16.5}});
        break;
    case Icon::Back:
        polyline({{8.5, 4.5}, {3.5, 9.5}, {8.5, 14.5}});
        path.moveTo(3.5, 9.5);
        path.lineTo(14, 9.5);
        path.cubicTo(18.5, 9.5, 21, 12.5, 21, 15.25);
        path.cubicTo(21, 18, 18.5, 20.5, 14, 20.5);
        path.lineTo(9, 20.5);
        p.drawPath(path);
        break;
    case Icon::Home:
        polyline({{3, 11.5}, {12, 3.5}, {21, 11.5}});
        polyline({{5.5, 9.5}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 9.5}});
        p.drawRect(QRectF(10, 14, 4, 6.5));
        break;
    case Icon::Play:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        path.moveTo(9.5, 7.5);
        path.lineTo(16.5, 12);
        path.lineTo(9.5, 16.5);
        path.closeSubpath();
        p.setBrush(c);
        // A thin, round-joined pen softens the corners of the filled triangle.
        p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        break;
    case Icon::Download:
        p.drawLine(QPointF(12, 3), QPointF(12, 14.5));
        polyline({{7, 10}, {12, 15}, {17, 10}});
        polyline({{3.5, 15.5}, {3.5, 20.5}, {20.5, 20.5}, {20.5, 15.5}});
        break;
    case Icon::Info:
    case Icon::Warning: {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // A radius of 11 leaves one grid unit of margin inside the box.
        p.drawEllipse(QPointF(12, 12), 11, 11);
        // The mark is white, so it reads on the coloured disc whatever lies behind the icon.
        p.setBrush(Qt::white);
        if (which == Icon::Info) {
            p.drawEllipse(QPointF(12, 6.8), 1.9, 1.9);
            p.drawRoundedRect(QRectF(10.3, 10, 3.4, 9), 1.5, 1.5);
        } else {
            p.drawRoundedRect(QRectF(10.3, 4.8, 3.4, 10), 1.5, 1.5);
            p.drawEllipse(QPointF(12, 18.2), 2, 2);
        }
        break;
    }
    case Icon::Left:
    case Icon::Right: {
        p.setPen(QPen(c, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The two arrows mirror each other about x = 12: tip 7 against 17, back 15.5 against 8.5.
        const qreal tip = which == Icon::Left ? 7 : 17;
        const qreal back = which == Icon::Left ? 15.5 : 8.5;
        polyline({{back, 4}, {tip, 12}, {back, 20}});
        break;
    }
    case Icon::Cross:
        p.setPen(QPen(c, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    p.restore();
}

} // namespace art
