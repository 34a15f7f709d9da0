#include "mainwindow/frmMain.h"

#include <QGuiApplication>

namespace {
// A hidden label whose design caption is its own name.
Label* hiddenLabel(QWidget* parent, const QString& name) {
    auto* l = new Label(parent, name, name);
    l->hide();
    return l;
}

// Puts a hidden control under another. Qt paints a restacked control's place again even while the
// control is hidden, so it is restacked while it has no size, and the window paints nothing.
void stackHiddenUnder(QWidget* control, QWidget* above) {
    const QRect place = control->geometry();
    control->setGeometry(QRect(place.topLeft(), QSize()));
    control->stackUnder(above);
    control->setGeometry(place);
}
} // namespace

frmMain::frmMain() : Form(QStringLiteral("frmMain")) {
    createControls();
}

void frmMain::createControls() {
    // The main window opens maximised with a sizable border; restored, it has its design size.
    placeNormal();
    setWindowState(Qt::WindowMaximized);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    lblLoginTime = hiddenLabel(this, QStringLiteral("lblLoginTime"));
    lblFlag = hiddenLabel(this, QStringLiteral("lblFlag"));
    lblClassID = hiddenLabel(this, QStringLiteral("lblClassID"));
    lblWeekID = hiddenLabel(this, QStringLiteral("lblWeekID"));
    lblmovie = new Label(this, QStringLiteral("lblmovie"), QStringLiteral("lblMovie"));
    lblmovie->hide();
    lblLogoutCmd = hiddenLabel(this, QStringLiteral("lblLogoutCmd"));
    lblErrCount = hiddenLabel(this, QStringLiteral("lblErrCount"));
    lblErrTimes = hiddenLabel(this, QStringLiteral("lblErrTimes"));
    lblStartPlayTime = hiddenLabel(this, QStringLiteral("lblStartPlayTime"));
    lblChinese = new Label(this, QStringLiteral("lblChinese"), QStringLiteral("繁"));
    lblChinese->hide();

    picStatus = new PictureBox(this, QStringLiteral("picStatus"));
    picStatus->Move(0, 0, 20000, 390);
    picStatus->setBackColor(vbColor(0xF0F0F0)); // a picture box's design colour, the system's button face
    Picture2 = placed(new PictureBox(picStatus, QStringLiteral("Picture2")), 0, 0, 1575, 375);
    lblVersion =
        placed(new Label(Picture2, QStringLiteral("lblVersion"), QStringLiteral("lblVersion")), 60, 60, 1500, 300);
    picStatus1 = placed(new PictureBox(picStatus, QStringLiteral("picStatus1")), 0, 0, 15000, 375);
    lblStatusName = placed(new Label(picStatus1, QStringLiteral("lblStatusName"), QStringLiteral("lblStatusName")), 60,
                           60, 14000, 300);
    // The status bar's texts in the system's Chinese face, which has their digits and letters too.
    for (Label* text : {lblVersion, lblStatusName})
        text->setFont(vbFont(QStringLiteral("新細明體"), 9));

    lblMain = placed(new Image(this, QStringLiteral("lblMain")), 0, 0, 3765, 1395);
    lblMain->hide();
    lblLogOut = placed(new Image(this, QStringLiteral("lblLogOut")), 0, 0, 3765, 1380);
    lblPrevious = placed(new Image(this, QStringLiteral("lblPrevious")), 0, 0, 3975, 1755);

    createLoginControls();

    TimerLeavePlay = new Timer(this, QStringLiteral("TimerLeavePlay"), 60000, true);

    createLeavingControls();
    createSkinsControls();
}

// The panels that the login panel does not show: the class panel with its week rows, notes,
// popups and prompts, the two-device panel and the parts panel. They are made in the order that
// stacks them as designed, and take what the load, the layout and the skin gave the window so far.
void frmMain::createHiddenPanels() {
    createWeekControls();
    createNotesControls();
    createLoginPopups();
    // The class panel lies under the login panel.
    stackHiddenUnder(picClass, picLogin);
    stackHiddenUnder(cmbClassID, picLogin);

    picPoint = placed(new PictureBox(picClass, QStringLiteral("picPoint")), 0, 0, 8895, 4095);
    picPoint->hide();
    lblPointPS1 = placed(new Label(picPoint, QStringLiteral("lblPointPS1")), 240, 2400, 8400, 360);
    lblPointPS2a = placed(new Label(picPoint, QStringLiteral("lblPointPS2a")), 240, 2800, 8400, 360);
    lblPointPS2b = placed(new Label(picPoint, QStringLiteral("lblPointPS2b")), 240, 3200, 8400, 360);

    picDisk = placed(new PictureBox(this, QStringLiteral("picDisk")), 0, 0, 9135, 6255);
    picDisk->setBackColor(QGuiApplication::palette().color(QPalette::Base)); // the system window colour
    picDisk->hide();

    createPlayerStartControls();
    createLessonControls();
    createPartControls();
    createHiddenSkinsControls();

    applyTenantToPanels();
    CreateWeekRows();
    applySkinToHiddenPanels();
    placeHiddenPanels(LayoutWidth(), LayoutHeight());
    placePartsPanel(LayoutWidth());
}
