#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

// Drawing primitives of the artwork: typefaces, soft shadows, button faces, centred words and a
// few line icons. Everything is drawn with vectors only, so one run gives the same pixels as the next.
namespace art {

// The typeface of every word in the pictures (Debian's fonts-noto-cjk): its Traditional Chinese
// face draws the forms taught in Taiwan's schools.
inline const QString Sans = QStringLiteral("Noto Sans CJK TC");

// The typefaces above that the font database lacks; a picture drawn with a fallback face would
// differ from one machine to the next, so the generator refuses to run without them.
QStringList missingFonts();

QFont font(const QString& family, qreal pixelSize, bool bold = false);

// A soft shadow below a rounded rectangle: layers of translucent black, each a pixel wider.
void shadow(QPainter& p, const QRectF& r, qreal radius, int spread, int alpha);

// The colours of a button: its gradient from top to bottom, its edge and its words.
struct Face {
    QColor top, bottom, border, text;
};

// A rounded button face. Released, it carries a light line along its top and a faint gloss;
// pressed, a dark inner shadow along its top and left edges, as if pushed into the panel.
void buttonFace(QPainter& p, const QRectF& r, qreal radius, const Face& face, bool pressed);

// Words centred on their ink (not on the font's line box) in r, with an optional one-pixel
// shade below them (a dark one under light words, a light one under dark words).
void words(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& c,
           const QColor& shade = Qt::transparent);
// Words with their ink's left edge at x, centred vertically in r.
void wordsLeft(QPainter& p, const QRectF& r, const QString& text, const QFont& f, const QColor& c);
// The width of the ink of text in f.
qreal inkWidth(const QString& text, const QFont& f);

enum class Icon { Search, Eraser, Exit, Back, Home, Play, Download, Info, Warning, Left, Right, Cross };

// A line icon in one colour, filling the square box.
void icon(QPainter& p, Icon which, const QRectF& box, const QColor& c);

// Where an icon stands beside its words.
enum class Place { Left, Right, Above };

// An icon and its words, centred together in r.
void iconWords(QPainter& p, const QRectF& r, Icon which, qreal iconSize, const QColor& iconColor, const QString& text,
               const QFont& f, const QColor& textColor, Place place, qreal gap, const QColor& shade = Qt::transparent);

// A colour between a and b, t from 0 (a) to 1 (b).
QColor mix(const QColor& a, const QColor& b, qreal t);
QColor withAlpha(QColor c, int alpha);

} // namespace art
