#include "platform/Captions.h"

// Builds a kit caption: a transparent, auto-sized label with the style's font, colour and
// alignment.
Label* newCaption(QWidget* parent, const QString& name, const QString& text, const CaptionStyle& style, double left,
                  double top) {
    auto* l = new Label(parent, name, text);
    l->setFont(style.font);
    if (style.foreColor)
        l->setForeColor(*style.foreColor);
    l->setTransparent(true);
    l->setAlignment(style.alignment);
    // The label is placed before AutoSize is on, so its text is measured later, when it is shown
    // or sized.
    l->MoveTo(left, top);
    l->setAutoSize(true);
    if (style.measuredAtOnce)
        static_cast<void>(l->Width()); // asking for its size measures the text now
    return l;
}
