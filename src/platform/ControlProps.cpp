// The part of the control kit that the player components build on: the place and size of a
// control in twips. It lives in the shared library of the control interfaces, which the program
// and the player module both link.
#include "platform/Controls.h"
#include "platform/VbError.h"

VbError InvalidPropertyValue() {
    return VbError(380, QStringLiteral("無效的屬性值"));
}

void refuseNegativeSize(double width, double height) {
    if (width < 0 || height < 0)
        throw InvalidPropertyValue();
}

void ControlProps::Move(double left, double top, double width, double height) {
    refuseNegativeSize(width, height);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    const int x = Twips::toPixels(left);
    const int y = Twips::toPixels(top);
    self_->setGeometry(x, y, std::max(0, Twips::toPixels(left + width) - x),
                       std::max(0, Twips::toPixels(top + height) - y));
}

void ControlProps::adoptPixelSize(int w, int h) {
    width_ = Twips::fromPixels(w);
    height_ = Twips::fromPixels(h);
    self_->resize(w, h);
}
