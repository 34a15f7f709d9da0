/*
 * Supplies the program's pictures from the resource folder :/pictures, and keeps each decoded one
 * in a shared cache that every lookup checks first, until forgetDecodedPictures clears it. Names
 * and sizes come from a table compiled in, so they are known without opening a file. decodeAhead
 * starts decodes on worker threads, and compiledPicture either collects such a pending result or
 * decodes on the spot, then caches it. namedPicture falls back to a drawn grey picture, and the
 * pictured overloads leave a still undecoded picture for the control to decode when it needs it.
 */
#include "platform/Pictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>

#include <QImage>
#include <future>
#include <iterator>
#include <map>

namespace {
// Keyed by picture name; a name with no file is stored too, as a null pixmap, so the file is not
// looked for again.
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
struct PictureSize {
    const char16_t* name;
    int width;
    int height;
};
// Every compiled picture with the size in its file's header, in the order of the file names.
constexpr PictureSize kPictureSizes[] = {
#include "PictureSizes.inc"
};

QString compiledFile(const QString& name) {
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}
} // namespace

QStringList compiledPictureNames() {
    QStringList names;
    names.reserve(static_cast<qsizetype>(std::size(kPictureSizes)));
    for (const PictureSize& p : kPictureSizes)
        names << QString::fromUtf16(p.name);
    return names;
}

QSize compiledPictureSize(const QString& name) {
    for (const PictureSize& p : kPictureSizes)
        if (name == QStringView(p.name))
            return QSize(p.width, p.height);
    return QSize();
}

namespace {
// The pictures being decoded on worker threads, each taken by its first use.
std::map<QString, std::future<QImage>>& decodingAhead() {
    static std::map<QString, std::future<QImage>> ahead;
    return ahead;
}
} // namespace

void decodeAhead(const QStringList& names) {
    for (const QString& name : names) {
        // Skips empty names, names missing from the size table, and names already under way; it
        // does not check the decoded cache.
        if (name.isEmpty() || compiledPictureSize(name).isEmpty() || decodingAhead().count(name))
            continue;
        decodingAhead().emplace(
            name, std::async(std::launch::async, [file = compiledFile(name)] { return QImage(file, "png"); }));
    }
}

QPixmap compiledPicture(const QString& name) {
    QHash<QString, QPixmap>& decoded = decodedStore();
    const auto found = decoded.constFind(name);
    if (found != decoded.constEnd())
        return *found;
    QPixmap picture;
    const auto ahead = decodingAhead().find(name);
    if (ahead != decodingAhead().end()) {
        // get() blocks until the worker's decode finishes; a future can be read only once, so the
        // entry is erased.
        picture = QPixmap::fromImage(ahead->second.get());
        decodingAhead().erase(ahead);
    } else {
        const QString file = compiledFile(name);
        picture = QFile::exists(file) ? QPixmap(file) : QPixmap();
    }
    // A null result is cached as well, so a missing picture stays missing until the cache is
    // forgotten.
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
    // Width and height minus one keep the one-pixel border inside the pixmap.
    painter.drawRect(0, 0, pixels.width() - 1, pixels.height() - 1);
    if (!words.isEmpty()) {
        painter.setPen(Qt::black);
        QFont f = painter.font();
        // Two thirds of the height, kept between 8 and 22 pixels: a height of 24 gives 16, 60
        // gives 22, and 9 gives 8.
        f.setPixelSize(std::max(8, std::min(pixels.height() * 2 / 3, 22)));
        painter.setFont(f);
        painter.drawText(p.rect(), Qt::AlignCenter | Qt::TextWordWrap, words);
    }
    return p;
}

namespace {
QString pictureName(const QObject* control, const QString& picture) {
    // Drops everything from the first '(' on, so "logo(3)" looks up "logo".
    return picture.isEmpty() ? control->objectName().section(QLatin1Char('('), 0, 0) : picture;
}

// The size of a compiled picture not decoded yet; an empty size when there is no such picture or
// it is decoded already.
QSize dueSize(const QString& name) {
    if (decodedStore().contains(name))
        return QSize();
    return compiledPictureSize(name);
}
} // namespace

Image* pictured(Image* image, const QString& words, const QString& picture) {
    image->Words = words;
    const QString name = pictureName(image, picture);
    // An empty size means the picture is already decoded or not compiled in, so it is drawn at
    // once at the control's size in pixels.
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
