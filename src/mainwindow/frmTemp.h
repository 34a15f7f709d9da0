#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <functional>

// The main window's hidden picture store: the backgrounds, the skin pictures and the pressed and
// released pictures of the picture buttons, by name. Loaded with the main window and never shown.
// It knows the names of its pictures from the load on and decodes each one when it is first asked
// for, once.
class frmTemp : public Form {
    Q_OBJECT
public:
    frmTemp();
    // The canvas: the main window's background is painted here at the window's size, and the
    // painted picture stays with it.
    PictureBox* Picture2;
    // The picture of that name; a null pixmap when the store has none.
    QPixmap Picture(const QString& name) const;
    // The same picture, to be decoded when it is first needed.
    std::function<QPixmap()> PictureWhenNeeded(const QString& name) const;
    void setPicture(const QString& name, const QPixmap& picture) { replaced_.insert(name, picture); }

protected:
    void Form_Load() override;

private:
    QSet<QString> names_;
    QHash<QString, QPixmap> replaced_;
};
