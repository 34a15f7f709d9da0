// The window layout: every resize paints the background again and places the status bar, the side
// buttons, the panels and the watermark window by the window's outer size in twips.
#include "mainwindow/frmMain.h"
#include "platform/ResumeNext.h"
#include "playback/PlayerWindow.h"
#include "playback/frmWater.h"

#include <QMoveEvent>
#include <QScreen>

namespace {
// The frame that the layout's offsets stand for: a sizable border of 120 twips on each side and
// a caption of 360 above the top border.
constexpr double kFrameLeft = 120;
constexpr double kFrameTop = 480;
constexpr double kFrameWidth = 240;
constexpr double kFrameHeight = 600;

// The frame that this desktop draws around the client area, in pixels.
QMargins frameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
} // namespace

double frmMain::LayoutWidth() const {
    return ScaleWidth() + kFrameWidth;
}
double frmMain::LayoutHeight() const {
    return ScaleHeight() + kFrameHeight;
}
double frmMain::LayoutLeft() const {
    return Twips::fromPixels(mapToGlobal(QPoint(0, 0)).x()) - kFrameLeft;
}
double frmMain::LayoutTop() const {
    return Twips::fromPixels(mapToGlobal(QPoint(0, 0)).y()) - kFrameTop;
}

void frmMain::placeNormal() {
    // The outer rectangle as the layout counts it, centred on the screen; the client area inside it.
    const QPoint centre = screen()->availableGeometry().center();
    const QPoint corner(centre.x() - Twips::toPixels(kDesignWidth) / 2 + Twips::toPixels(kFrameLeft),
                        centre.y() - Twips::toPixels(kDesignHeight) / 2 + Twips::toPixels(kFrameTop));
    setGeometry(QRect(
        corner, QSize(Twips::toPixels(kDesignWidth - kFrameWidth), Twips::toPixels(kDesignHeight - kFrameHeight))));
}

void frmMain::moveEvent(QMoveEvent* event) {
    Form::moveEvent(event);
    // A window manager that puts on or changes its frame moves the client area without resizing it;
    // the watermark window follows the client area, so the layout runs again then.
    if (IsLoaded() && frameOf(this) != laidOutFrame_)
        Forms::raise(this, [this] { Form_Resize(); });
}

void frmMain::Form_Resize() {
    // The outer size and place of the window as the layout reads them; each value below stays in
    // floating twips and is handed on unrounded. Every placement is a step of its own: a refused
    // value (a negative width) is skipped and the control keeps the value it had.
    const double W = LayoutWidth();
    const double H = LayoutHeight();
    const double X = LayoutLeft();
    const double Y = LayoutTop();
    laidOutFrame_ = frameOf(this);

    resumeNext([&] { LoadImage(); });

    // The status bar along the bottom, the version box at its right end.
    resumeNext([&] { picStatus->setTop(H - picStatus->Height() - 600); });
    resumeNext([&] { picStatus->setWidth(W); });
    resumeNext([&] { Picture2->setLeft(picStatus->Width() - Picture2->Width()); });
    resumeNext([&] { picStatus1->setWidth(picStatus->Width() - Picture2->Width()); });

    // The picture buttons hang over the right edge; the hidden home button is their anchor.
    resumeNext([&] { lblMain->setLeft(W - lblMain->Width() + 600); });
    resumeNext([&] { lblMain->setTop(0.5 * H); });
    resumeNext([&] { lblLogOut->setLeft(lblMain->Left() + 350); });
    resumeNext([&] { lblLogOut->setTop(0.62 * H); });
    resumeNext([&] { lblPrevious->setLeft(lblMain->Left() + 500); });
    resumeNext([&] { lblPrevious->setTop(0.74 * H); });

    // The login panel in the centre.
    resumeNext([&] { picLogin->setLeft((W - picLogin->Width()) / 2); });
    resumeNext([&] { picLogin->setTop((H - picLogin->Height()) / 2); });
    // The panels that the login panel does not show, once they are made.
    if (hiddenPanels_.made())
        placeHiddenPanels(W, H);

    // The watermark window over the main window, loaded (hidden) when it is not. While a part plays
    // it stays over the player window, wherever the main window behind it goes.
    if (const PlayerWindow* player = Forms::find<PlayerWindow>()) {
        resumeNext([&] { CentreWatermarkOn(player); });
    } else {
        resumeNext([&] {
            frmWater* water = Forms::use<frmWater>();
            water->setLeft((W - water->Width()) / 2 + X);
        });
        resumeNext([&] {
            frmWater* water = Forms::use<frmWater>();
            water->setTop((H - water->Height()) / 2 + Y);
        });
    }

    if (hiddenPanels_.made())
        placePartsPanel(W);
}

// The two-device panel in the centre, and the class panel left of the centre, making room for the
// side buttons, with its popups centred in it.
void frmMain::placeHiddenPanels(double W, double H) {
    resumeNext([&] { picDeviceError->setLeft((W - picDeviceError->Width()) / 2); });
    resumeNext([&] { picDeviceError->setTop((H - picDeviceError->Height()) / 2); });

    resumeNext([&] { picClass->setLeft((W - picClass->Width()) / 2 - 1500); });
    resumeNext([&] { picClass->setTop((H - picClass->Height() - 300) / 2); });
    resumeNext([&] { picPoint->setLeft((picClass->Width() - picPoint->Width()) / 2); });
    resumeNext([&] { picPoint->setTop((picClass->Height() - picPoint->Height()) / 2); });
    resumeNext([&] { picClassInform->setLeft((picClass->Width() - picClassInform->Width()) / 2); });
    resumeNext([&] { picClassInform->setTop((picClass->Height() - picClassInform->Height()) / 2); });
    resumeNext([&] { picLoading->setLeft((picClass->Width() - picLoading->Width()) / 2); });
    resumeNext([&] { picLoading->setTop((picClass->Height() - picLoading->Height()) / 2); });

    // The week-notes panel over the week rows, as wide as the class panel (its right-most 120 twips
    // are cut off), with the notes sheet, the close sign and the text sized to it.
    resumeNext([&] { picWeekNote->setWidth(picClass->Width()); });
    resumeNext([&] { picWeekNote->setHeight(picClass->Height() - 1800); });
    resumeNext([&] { picWeekNote->setLeft(120); });
    resumeNext([&] { picWeekNote->setTop(960); });
    resumeNext([&] { imgWeekNote->setWidth(picClass->Width()); });
    resumeNext([&] { imgWeekNote->setHeight(picWeekNote->Height()); });
    resumeNext([&] { picWeekNoteClose->setLeft(imgWeekNote->Width() - 620); });
    resumeNext([&] { txtWeekNote->setWidth(imgWeekNote->Width() - 1365); });
    resumeNext([&] { txtWeekNote->setHeight(imgWeekNote->Height() - 625); });
}

void frmMain::placePartsPanel(double W) {
    // The parts panel at the class panel's top, its notices centred in it. The player error panel
    // keeps its design place.
    resumeNext([&] { picDisk->setLeft((W - picDisk->Width()) / 2); });
    resumeNext([&] { picDisk->setTop(picClass->Top()); });
    resumeNext([&] { picDiskDownload->setLeft((picDisk->Width() - picDiskDownload->Width()) / 2); });
    resumeNext([&] { picDiskDownload->setTop((picDisk->Height() - picDiskDownload->Height()) / 2); });
    resumeNext([&] { picDiskVLCSetup->setLeft((picDisk->Width() - picDiskVLCSetup->Width()) / 2); });
    resumeNext([&] { picDiskVLCSetup->setTop((picDisk->Height() - picDiskVLCSetup->Height()) / 2); });
}
