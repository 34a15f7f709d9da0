#include "platform/Captions.h"

Label* newCaption(QWidget* parent, const QString& name, const QString& text, const CaptionStyle& style, double left,
                  double top) {
    auto* l = new Label(parent, name, text);
    l->setFont(style.font);
    if (style.foreColor)
        l->setForeColor(*style.foreColor);
    l->setTransparent(true);
    l->setAlignment(style.alignment);
    // Sized before it is placed, the label measures its text at once.
    if (style.measuredAtOnce) {
        l->setAutoSize(true);
        l->MoveTo(left, top);
    } else {
        l->MoveTo(left, top);
        l->setAutoSize(true);
    }
    return l;
}
