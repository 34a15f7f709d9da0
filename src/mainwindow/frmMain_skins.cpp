// The school's look: the background painted at the window's size, the skin pictures of the panels,
// and the picture buttons that show a pressed picture or colour while the mouse button is down.
#include "mainwindow/TenantTable.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmTemp.h"
#include "platform/Pictures.h"
#include "platform/ResumeNext.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

using Module1::SchoolCode;

namespace {
// How long the window paints nothing after showing the login panel before what the login does not
// need to show is made: longer than its pictures take to show, shorter than a student takes to
// start typing.
constexpr int kLoginPanelQuietMs = 200;

// A picture of the picture store, which is loaded (hidden) when it is not.
QPixmap stored(const QString& name) {
    return Forms::use<frmTemp>()->Picture(name);
}

// Draws the background picture stretched over a canvas of this size from (1, 1) twips, over
// white; the painter is clipped to the canvas.
void drawBackground(QPainter& p, const QPixmap& background, QSize canvas) {
    p.setClipRect(QRect(QPoint(0, 0), canvas), Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(QPoint(Twips::toPixels(1), Twips::toPixels(1)), canvas), background);
}

// The canvas with the background painted on it; a canvas of no height holds no picture.
QPixmap paintedCanvas(const QPixmap& background, QSize size) {
    QPixmap painted(size);
    if (painted.isNull())
        return painted;
    painted.fill(Qt::white);
    QPainter p(&painted);
    drawBackground(p, background, size);
    return painted;
}

const QColor pressedCancel = vbColor(0xFFFFFF);
const QColor releasedCancel = vbColor(0xF0F0F0);
} // namespace

void frmMain::createSkinsControls() {
    // The side buttons show their released pictures at design.
    pictured(lblMain, QStringLiteral("首頁"));
    pictured(lblLogOut, QStringLiteral("登出"), QStringLiteral("imgLogoutUp"));
    pictured(lblPrevious, QStringLiteral("回上一頁"), QStringLiteral("imgPreviousUp"));
    for (Image* button : {lblLogOut, lblPrevious})
        button->setPointer(Qt::PointingHandCursor);

    Forms::onEvent(cmdClear, &Image::MouseDown, this, &frmMain::cmdClear_MouseDown);
    Forms::onEvent(cmdClear, &Image::MouseUp, this, &frmMain::cmdClear_MouseUp);
    Forms::onEvent(lblLogOut, &Image::MouseDown, this, &frmMain::lblLogOut_MouseDown);
    Forms::onEvent(lblLogOut, &Image::MouseUp, this, &frmMain::lblLogOut_MouseUp);
    Forms::onEvent(lblPrevious, &Image::MouseDown, this, &frmMain::lblPrevious_MouseDown);
    Forms::onEvent(lblPrevious, &Image::MouseUp, this, &frmMain::lblPrevious_MouseUp);
}

void frmMain::createHiddenSkinsControls() {
    imgPointUp = pictured(new Image(this, QStringLiteral("imgPointUp")));
    imgPointUp->hide();
    imgPointDown = pictured(new Image(this, QStringLiteral("imgPointDown")));
    imgPointDown->hide();

    Forms::onEvent(picPointOK, &PictureBox::MouseDown, this, &frmMain::picPointOK_MouseDown);
    Forms::onEvent(picPointOK, &PictureBox::MouseUp, this, &frmMain::picPointOK_MouseUp);
    Forms::onEvent(lblPointOK, &Label::MouseDown, this, &frmMain::lblPointOK_MouseDown);
    Forms::onEvent(lblPointOK, &Label::MouseUp, this, &frmMain::lblPointOK_MouseUp);
    Forms::onEvent(picClassInformOK, &PictureBox::MouseDown, this, &frmMain::picClassInformOK_MouseDown);
    Forms::onEvent(picClassInformOK, &PictureBox::MouseUp, this, &frmMain::picClassInformOK_MouseUp);
    Forms::onEvent(lblClassInformOK, &Label::MouseDown, this, &frmMain::lblClassInformOK_MouseDown);
    Forms::onEvent(lblClassInformOK, &Label::MouseUp, this, &frmMain::lblClassInformOK_MouseUp);
    Forms::onEvent(picDeviceErrorOK, &PictureBox::MouseDown, this, &frmMain::picDeviceErrorOK_MouseDown);
    Forms::onEvent(picDeviceErrorOK, &PictureBox::MouseUp, this, &frmMain::picDeviceErrorOK_MouseUp);
    Forms::onEvent(lblDeviceErrorOK, &Label::MouseDown, this, &frmMain::lblDeviceErrorOK_MouseDown);
    Forms::onEvent(lblDeviceErrorOK, &Label::MouseUp, this, &frmMain::lblDeviceErrorOK_MouseUp);
    Forms::onEvent(picDiskErrorOK, &PictureBox::MouseDown, this, &frmMain::picDiskErrorOK_MouseDown);
    Forms::onEvent(picDiskErrorOK, &PictureBox::MouseUp, this, &frmMain::picDiskErrorOK_MouseUp);
    Forms::onEvent(lblDiskErrorOK, &Label::MouseDown, this, &frmMain::lblDiskErrorOK_MouseDown);
    Forms::onEvent(lblDiskErrorOK, &Label::MouseUp, this, &frmMain::lblDiskErrorOK_MouseUp);
    Forms::onEvent(picDiskVLCSetupOK, &PictureBox::MouseDown, this, &frmMain::picDiskVLCSetupOK_MouseDown);
    Forms::onEvent(picDiskVLCSetupOK, &PictureBox::MouseUp, this, &frmMain::picDiskVLCSetupOK_MouseUp);
    Forms::onEvent(picPointCancel, &PictureBox::MouseDown, this, &frmMain::picPointCancel_MouseDown);
    Forms::onEvent(picPointCancel, &PictureBox::MouseUp, this, &frmMain::picPointCancel_MouseUp);
    Forms::onEvent(lblPointCancel, &Label::MouseDown, this, &frmMain::lblPointCancel_MouseDown);
    Forms::onEvent(lblPointCancel, &Label::MouseUp, this, &frmMain::lblPointCancel_MouseUp);
    Forms::onEvent(picDiskVLCSetupCancel, &PictureBox::MouseDown, this, &frmMain::picDiskVLCSetupCancel_MouseDown);
    Forms::onEvent(picDiskVLCSetupCancel, &PictureBox::MouseUp, this, &frmMain::picDiskVLCSetupCancel_MouseUp);
    for (int i = 0; i < static_cast<int>(lblDisk.size()); ++i) {
        Forms::onEvent(lblDisk[i], &Label::MouseDown, this, [this, i](int button, int shift, double x, double y) {
            lblDisk_MouseDown(i, button, shift, x, y);
        });
        Forms::onEvent(lblDisk[i], &Label::MouseUp, this, [this, i](int button, int shift, double x, double y) {
            lblDisk_MouseUp(i, button, shift, x, y);
        });
    }
}

// Week row i reacts to a press once it is loaded.
void frmMain::connectGoSeePress(int index) {
    Image* row = lblGoSee[index];
    if (!row)
        return;
    Forms::onEvent(row, &Image::MouseDown, this, [this, index](int button, int shift, double x, double y) {
        lblGoSee_MouseDown(index, button, shift, x, y);
    });
    Forms::onEvent(row, &Image::MouseUp, this, [this, index](int button, int shift, double x, double y) {
        lblGoSee_MouseUp(index, button, shift, x, y);
    });
}

void frmMain::LoadImage() {
    const double W = LayoutWidth();
    const double H = LayoutHeight();
    // A height below 700 twips is refused: the canvas keeps its size and is painted at it.
    resumeNext([&] {
        PictureBox* canvas = Forms::use<frmTemp>()->Picture2;
        canvas->Move(canvas->Left(), canvas->Top(), W, H - 700);
    });

    // The background of the school's look; painted now once the window has shown, otherwise at
    // its first paint, at the size it has then.
    const auto paint = [this](const QString& name) {
        backgroundDue_ = name;
        if (firstPaintDone_)
            paintBackgroundDue();
    };
    const TenantTable::Look& look = TenantRow->look;
    resumeNext([&] { paint(look.background); });
    if (!look.rowButtonUp.isEmpty()) {
        // The week rows take the school's own buttons, pressed and released alike.
        resumeNext([&] { Forms::use<frmTemp>()->setPicture(QStringLiteral("imgGoUp"), stored(look.rowButtonUp)); });
        resumeNext([&] { Forms::use<frmTemp>()->setPicture(QStringLiteral("imgGoDown"), stored(look.rowButtonDown)); });
    }
    applySkin(look.skin);
    // The panels that the login panel does not show take the skin when they are made.
    if (hiddenPanels_.made())
        applySkinToHiddenPanels();
}

// The school's look on the panels that the login panel does not show: the week rows' buttons and
// their column's header, the class and parts panels' picture, the VLC download button and the
// background of the player choice.
void frmMain::applySkinToHiddenPanels() {
    const TenantTable::Look& look = TenantTable::serverRow(SchoolCode).look;
    if (!look.rowButtonUp.isEmpty())
        for (Image* row : lblGoSee)
            resumeNext([&] { row->setPicture(stored(look.rowButtonUp)); });
    const frmTemp* temp = Forms::use<frmTemp>();
    const TenantTable::Skin& skin = look.skin;
    const auto panel = temp->PictureWhenNeeded(skin.panelPicture);
    const QColor optionBack = vbColor(skin.optionBack);
    resumeNext([&] { picClass->setPictureDue(panel); });
    resumeNext([&] { picDisk->setPictureDue(panel); });
    // The VLC download button of the hidden parts panel, decoded when it is first shown.
    resumeNext([&] {
        const QSize pixels = compiledPictureSize(skin.vlcButton);
        if (pixels.isEmpty())
            imgDiskVLC->setPicture(stored(skin.vlcButton));
        else
            imgDiskVLC->setPictureDue(pixels, temp->PictureWhenNeeded(skin.vlcButton));
    });
    resumeNext([&] { optWMP->setBackColor(optionBack); });
    resumeNext([&] { optVLC->setBackColor(optionBack); });
    if (!look.rowHeader.isEmpty())
        resumeNext([&] { imgGoBig->setPicture(stored(look.rowHeader)); });
}

// Paints the background that is due into the canvas, and the main window's picture becomes the
// canvas's picture. The window paints the background straight from the decoded picture at the
// canvas's size; the painted canvas itself is made only when the canvas's or the window's picture
// is asked for, and both are then the same picture. Called from the window's first paint, which
// paints all of the window, that paint shows it and the window is not painted once more.
void frmMain::paintBackgroundDue(bool inFirstPaint) {
    if (backgroundDue_.isEmpty())
        return;
    const QString name = std::exchange(backgroundDue_, QString());
    resumeNext([&] {
        frmTemp* temp = Forms::use<frmTemp>();
        const QPixmap background = temp->Picture(name);
        const QSize size = temp->Picture2->size();
        auto painted = std::make_shared<std::optional<QPixmap>>();
        const auto make = [painted, background, size] {
            if (!*painted)
                *painted = paintedCanvas(background, size);
            return **painted;
        };
        temp->Picture2->setPictureDue(make);
        shownBackground_ = background;
        shownCanvas_ = size;
        if (inFirstPaint)
            setPictureDueUnpainted(make);
        else
            setPictureDue(make);
    });
}

void frmMain::paintEvent(QPaintEvent* event) {
    if (!firstPaintDone_) {
        firstPaintDone_ = true;
        paintBackgroundDue(true);
        loginPanelQuiet_ = new QTimer(this);
        loginPanelQuiet_->setSingleShot(true);
        loginPanelQuiet_->setInterval(kLoginPanelQuietMs);
        connect(loginPanelQuiet_, &QTimer::timeout, this, &frmMain::prepareWhileTheStudentTypes);
        loginPanelQuiet_->start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    if (!PictureDue()) {
        shownBackground_ = QPixmap();
        Form::paintEvent(event);
        return;
    }
    // The background is stretched band by band into a small picture of the canvas's kind and
    // drawn from there, so that the window shows what the painted canvas would, pixel for pixel.
    const QRect area = event->rect() & QRect(QPoint(0, 0), shownCanvas_);
    if (area.isEmpty())
        return;
    constexpr int kBand = 64;
    QImage band(shownCanvas_.width(), kBand, QImage::Format_RGB32);
    QPainter out(this);
    for (int top = area.top(); top <= area.bottom(); top += kBand) {
        band.fill(Qt::white);
        QPainter p(&band);
        p.translate(0, -top);
        drawBackground(p, shownBackground_, shownCanvas_);
        p.end();
        out.drawImage(QPoint(0, top), band, QRect(0, 0, band.width(), std::min(kBand, area.bottom() + 1 - top)));
    }
}

// Until the student starts on the login, the window watches for the first key or mouse press that
// reaches the program, and for a while in which it paints nothing.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Made before the press is handled, so that its handler finds them made.
        prepareWhileTheStudentTypes();
        break;
    case QEvent::UpdateRequest:
    case QEvent::Expose:
        if (loginPanelQuiet_ && (watched == this || watched == windowHandle()))
            loginPanelQuiet_->start();
        break;
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}

// The transport for the login's request is loaded on a worker and the panels that the login panel
// does not show are made, once: the login panel is on the screen as it stays, and the student has
// not pressed a key yet or is just starting to.
void frmMain::prepareWhileTheStudentTypes() {
    if (loginPanelQuiet_) {
        QCoreApplication::instance()->removeEventFilter(this);
        loginPanelQuiet_->deleteLater();
        loginPanelQuiet_ = nullptr;
    }
    // Called from the event filter or a timer: nothing raised here passes into Qt.
    Forms::guarded([this] {
        mWinhttp::PrepareTransport();
        hiddenPanels_.ensure();
    });
}

// The skin on the login panel: its picture (none: its own colour shows) and the frames of the two
// login fields, decoded when they are first painted.
void frmMain::applySkin(const TenantTable::Skin& skin) {
    const frmTemp* temp = Forms::use<frmTemp>();
    const auto panel = temp->PictureWhenNeeded(skin.panelPicture);
    const auto loginBox = temp->PictureWhenNeeded(skin.loginBox);
    resumeNext([&] { picLogin->setPictureDue(panel); });
    resumeNext([&] { picLoginSN->setPictureDue(loginBox); });
    resumeNext([&] { PicLoginPass->setPictureDue(loginBox); });
}

// ---- Press and release

void frmMain::showPressed(PictureBox* box, bool pressed) {
    box->setPicture((pressed ? imgPointDown : imgPointUp)->Picture());
}

void frmMain::cmdClear_MouseDown(int, int, double, double) {
    cmdClear->setPicture(stored(QStringLiteral("imgClearDown")));
}
void frmMain::cmdClear_MouseUp(int, int, double, double) {
    cmdClear->setPicture(stored(QStringLiteral("imgClearUp")));
}
void frmMain::lblLogOut_MouseDown(int, int, double, double) {
    lblLogOut->setPicture(stored(QStringLiteral("imgLogoutDown")));
}
void frmMain::lblLogOut_MouseUp(int, int, double, double) {
    lblLogOut->setPicture(stored(QStringLiteral("imgLogoutUp")));
}
void frmMain::lblPrevious_MouseDown(int, int, double, double) {
    lblPrevious->setPicture(stored(QStringLiteral("imgPreviousDown")));
}
void frmMain::lblPrevious_MouseUp(int, int, double, double) {
    lblPrevious->setPicture(stored(QStringLiteral("imgPreviousUp")));
}

void frmMain::lblGoSee_MouseDown(int index, int, int, double, double) {
    lblGoSee[index]->setPicture(stored(QStringLiteral("imgGoDown")));
}
void frmMain::lblGoSee_MouseUp(int index, int, int, double, double) {
    lblGoSee[index]->setPicture(stored(QStringLiteral("imgGoUp")));
}

void frmMain::picPointOK_MouseDown(int, int, double, double) {
    showPressed(picPointOK, true);
}
void frmMain::picPointOK_MouseUp(int, int, double, double) {
    showPressed(picPointOK, false);
}
void frmMain::lblPointOK_MouseDown(int, int, double, double) {
    showPressed(picPointOK, true);
}
void frmMain::lblPointOK_MouseUp(int, int, double, double) {
    showPressed(picPointOK, false);
}
void frmMain::picClassInformOK_MouseDown(int, int, double, double) {
    showPressed(picClassInformOK, true);
}
void frmMain::picClassInformOK_MouseUp(int, int, double, double) {
    showPressed(picClassInformOK, false);
}
void frmMain::lblClassInformOK_MouseDown(int, int, double, double) {
    showPressed(picClassInformOK, true);
}
void frmMain::lblClassInformOK_MouseUp(int, int, double, double) {
    showPressed(picClassInformOK, false);
}
void frmMain::picDeviceErrorOK_MouseDown(int, int, double, double) {
    showPressed(picDeviceErrorOK, true);
}
void frmMain::picDeviceErrorOK_MouseUp(int, int, double, double) {
    showPressed(picDeviceErrorOK, false);
}
void frmMain::lblDeviceErrorOK_MouseDown(int, int, double, double) {
    showPressed(picDeviceErrorOK, true);
}
void frmMain::lblDeviceErrorOK_MouseUp(int, int, double, double) {
    showPressed(picDeviceErrorOK, false);
}
void frmMain::picDiskErrorOK_MouseDown(int, int, double, double) {
    showPressed(picDiskErrorOK, true);
}
void frmMain::picDiskErrorOK_MouseUp(int, int, double, double) {
    showPressed(picDiskErrorOK, false);
}
void frmMain::lblDiskErrorOK_MouseDown(int, int, double, double) {
    showPressed(picDiskErrorOK, true);
}
void frmMain::lblDiskErrorOK_MouseUp(int, int, double, double) {
    showPressed(picDiskErrorOK, false);
}
void frmMain::picDiskVLCSetupOK_MouseDown(int, int, double, double) {
    showPressed(picDiskVLCSetupOK, true);
}
void frmMain::picDiskVLCSetupOK_MouseUp(int, int, double, double) {
    showPressed(picDiskVLCSetupOK, false);
}

void frmMain::picPointCancel_MouseDown(int, int, double, double) {
    picPointCancel->setBackColor(pressedCancel);
}
void frmMain::picPointCancel_MouseUp(int, int, double, double) {
    picPointCancel->setBackColor(releasedCancel);
}
void frmMain::lblPointCancel_MouseDown(int, int, double, double) {
    picPointCancel->setBackColor(pressedCancel);
}
void frmMain::lblPointCancel_MouseUp(int, int, double, double) {
    picPointCancel->setBackColor(releasedCancel);
}
void frmMain::picDiskVLCSetupCancel_MouseDown(int, int, double, double) {
    picDiskVLCSetupCancel->setBackColor(pressedCancel);
}
void frmMain::picDiskVLCSetupCancel_MouseUp(int, int, double, double) {
    picDiskVLCSetupCancel->setBackColor(releasedCancel);
}

// A part's caption turns red while the mouse button is down on it.
void frmMain::lblDisk_MouseDown(int index, int, int, double, double) {
    lblDisk[index]->setForeColor(vbColor(255));
}
void frmMain::lblDisk_MouseUp(int index, int, int, double, double) {
    lblDisk[index]->setForeColor(vbColor(0));
}
