#include "mainwindow/frmTemp.h"

#include "platform/Pictures.h"

#include <QDir>

frmTemp::frmTemp() : Form(QStringLiteral("frmTemp")) {
    // At design the canvas has the size that the main window's design size gives it.
    Picture2 = placed(new PictureBox(this, QStringLiteral("Picture2")), 0, 0, 20700, 10595);
}

void frmTemp::Form_Load() {
    // Every picture compiled in under :/pictures, by its file name without the extension.
    const QDir dir(QStringLiteral(":/pictures"));
    for (const QString& file : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        names_.insert(file.section(QLatin1Char('.'), 0, 0));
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
