#pragma once

#include "platform/Controls.h"

#include <optional>

// The kit's caption: a transparent label in a design font whose size follows its text, at its
// design place (twips) in its parent.
struct CaptionStyle {
    QFont font;
    std::optional<QColor> foreColor = std::nullopt; // none: the palette's text colour stays
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Measured as it is made, rather than when it is first shown or asked for its size.
    bool measuredAtOnce = false;
};

Label* newCaption(QWidget* parent, const QString& name, const QString& text, const CaptionStyle& style, double left,
                  double top);
