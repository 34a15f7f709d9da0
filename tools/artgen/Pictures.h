#pragma once

#include <QPainter>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// One picture of the client: its name (the file is <name>.png), its size in pixels, whether it is
// drawn without an alpha channel, and how it is drawn. A picture of which only the top-left part
// ever shows is drawn at its full size and kept cut to that part (shown); an empty shown keeps it whole.
struct Picture {
    QString name;
    QSize size;
    bool opaque = false;
    std::function<void(QPainter&, const QSizeF&)> draw;
    QSize shown;
};

// Every picture the client shows, in the order of the README's table.
std::vector<Picture> catalogue();

// The program's icon at the sizes the desktop's icon theme holds it in (the 64-pixel one is the
// catalogue's "icon"): each drawn from the same vectors at its own size, named by its size.
std::vector<Picture> launcherIcons();
