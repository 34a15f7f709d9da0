#include "mainwindow/frmTemp.h"

#include "platform/Pictures.h"

frmTemp::frmTemp() : Form(QStringLiteral("frmTemp")) {
    // At design the canvas has the size that the main window's design size gives it.
    Picture2 = placed(new PictureBox(this, QStringLiteral("Picture2")), 0, 0, 20700, 10595);
}

void frmTemp::Form_Load() {
    // Every picture compiled in under :/pictures, by its file name without the extension.
    for (const QString& name : compiledPictureNames())
        names_.insert(name);
}

QPixmap frmTemp::Picture(const QString& name) const {
    const auto replaced = replaced_.constFind(name);
    if (replaced != replaced_.constEnd())
        return *replaced;
    return names_.contains(name) ? compiledPicture(name) : QPixmap();
}

std::function<QPixmap()> frmTemp::PictureWhenNeeded(const QString& name) const {
    if (replaced_.contains(name) || !names_.contains(name))
        return [picture = Picture(name)] { return picture; };
    return [name] { return compiledPicture(name); };
}
