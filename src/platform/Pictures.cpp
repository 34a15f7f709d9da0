#include "platform/Pictures.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>

namespace {
QHash<QString, QPixmap>& decodedStore() {
    static QHash<QString, QPixmap> decoded;
    return decoded;
}
} // namespace

QStringList decodedPictures() {
    return decodedStore().keys();
}

void forgetDecodedPictures() {
    decodedStore().clear();
}

namespace {
QString compiledFile(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}
} // namespace

QPixmap compiledPicture(const QString& name) {
    QHash<QString, QPixmap>& decoded = decodedStore();
    const auto found = decoded.constFind(name);
    if (found != decoded.constEnd())
        return *found;
    const QString file = compiledFile(name);
    const QPixmap picture = QFile::exists(file) ? QPixmap(file) : QPixmap();
    decoded.insert(name, picture);
    return picture;
}

QPixmap namedPicture(const QString& name, QSize pixels, const QString& words) {
    const QPixmap drawn = compiledPicture(name);
    if (!drawn.isNull())
        return drawn;
    QPixmap p(pixels);
    p.fill(QColor(0xF4, 0xF4, 0xF4));
    QPainter painter(&p);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, pixels.width() - 1, pixels.height() - 1);
    if (!words.isEmpty()) {
        painter.setPen(Qt::black);
        QFont f = painter.font();
        f.setPixelSize(std::max(8, std::min(pixels.height() * 2 / 3, 22)));
        painter.setFont(f);
        painter.drawText(p.rect(), Qt::AlignCenter | Qt::TextWordWrap, words);
    }
    return p;
}

namespace {
QString pictureName(const QObject* control, const QString& picture) {
    return picture.isEmpty() ? control->objectName().section(QLatin1Char('('), 0, 0) : picture;
}

// The size of a compiled picture not decoded yet, read from its file's header; an empty size
// when there is no such picture or it is decoded already.
QSize dueSize(const QString& name) {
    if (decodedStore().contains(name))
        return QSize();
    const QSize size = QImageReader(compiledFile(name)).size();
    return size.isValid() ? size : QSize();
}
} // namespace

Image* pictured(Image* image, const QString& words, const QString& picture) {
    image->Words = words;
    const QString name = pictureName(image, picture);
    const QSize due = dueSize(name);
    if (!due.isEmpty())
        image->setPictureDue(due, [name] { return compiledPicture(name); });
    else
        image->setPicture(
            namedPicture(name, QSize(Twips::toPixels(image->Width()), Twips::toPixels(image->Height())), words));
    return image;
}

PictureBox* pictured(PictureBox* box, QSize pixels, const QString& words, const QString& picture) {
    box->Words = words;
    const QString name = pictureName(box, picture);
    if (!dueSize(name).isEmpty())
        box->setPictureDue([name] { return compiledPicture(name); });
    else
        box->setPicture(namedPicture(name, pixels, words));
    return box;
}
