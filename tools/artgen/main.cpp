// artgen: draws every picture of the client into <resources>/pictures/<name>.png and lists them
// in <resources>/pictures.qrc under the prefix /pictures. Usage: artgen [resources-folder]
#include "Paint.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

QImage render(const Picture& pic) {
    QImage image(pic.size, pic.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(pic.opaque ? Qt::white : Qt::transparent);
    image.setDotsPerMeterX(3780); // 96 dots per inch: 15 twips a pixel
    image.setDotsPerMeterY(3780);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    pic.draw(p, QSizeF(pic.size));
    p.end();
    return pic.shown.isEmpty() ? image : image.copy(QRect(QPoint(0, 0), pic.shown));
}

bool writeQrc(const QString& path, const std::vector<Picture>& pictures) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    for (const Picture& pic : pictures)
        out << "  <file alias=\"" << pic.name << ".png\">pictures/" << pic.name << ".png</file>\n";
    out << "</qresource>\n</RCC>\n";
    out.flush();
    return file.commit();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList missing = art::missingFonts();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "artgen: missing fonts: %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }

    const QDir resources(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KESTROVA_RESOURCES_DIR));
    if (!resources.mkpath(QStringLiteral("pictures"))) {
        std::fprintf(stderr, "artgen: cannot create %s/pictures\n", qPrintable(resources.path()));
        return 1;
    }
    const QDir out(resources.filePath(QStringLiteral("pictures")));

    const std::vector<Picture> pictures = catalogue();
    QStringList written;
    for (const Picture& pic : pictures) {
        const QString file = pic.name + QStringLiteral(".png");
        if (!render(pic).save(out.filePath(file), "PNG", 9)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(out.filePath(file)));
            return 1;
        }
        written << file;
    }
    // Pictures that the catalogue no longer draws would still be compiled in: remove them.
    for (const QString& file : out.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!written.contains(file))
            QFile::remove(out.filePath(file));

    if (!writeQrc(resources.filePath(QStringLiteral("pictures.qrc")), pictures)) {
        std::fprintf(stderr, "artgen: cannot write %s/pictures.qrc\n", qPrintable(resources.path()));
        return 1;
    }
    // The icon theme's sizes of the program's icon, installed into hicolor (resources/install.cmake).
    const QString icons = resources.filePath(QStringLiteral("icons"));
    if (!QDir().mkpath(icons)) {
        std::fprintf(stderr, "artgen: cannot create %s\n", qPrintable(icons));
        return 1;
    }
    for (const Picture& icon : launcherIcons()) {
        const QString file = QStringLiteral("%1/kestrova-%2.png").arg(icons, icon.name);
        if (!render(icon).save(file, "PNG", 9)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    std::printf("artgen: %lld pictures in %s\n", qlonglong(pictures.size()), qPrintable(out.path()));
    return 0;
}
