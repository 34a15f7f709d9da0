// The parts panel: the choice of a part, its media address from the media host, and the player choice.
#include "mainwindow/frmMain.h"
#include "platform/Captions.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "playback/frmWater.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

using namespace Module1;

namespace {
const char* const kPartNames[] = {"第一片", "第二片", "第三片", "第四片", "第五片",
                                  "第六片", "第七片", "第八片", "第九片", "第十片"};

Label* panelLabel(QWidget* parent, const QString& name, const QString& text, double left, double top, double points) {
    return newCaption(parent, name, text, {vbFont(QStringLiteral("微軟正黑體"), points)}, left, top);
}

} // namespace

void frmMain::createPartControls() {
    lblDiskGroup = panelLabel(picDisk, QStringLiteral("lblDiskGroup"), QStringLiteral("lblDiskGroup"), 120, 240, 20.25);
    lblDiskWeek = panelLabel(picDisk, QStringLiteral("lblDiskWeek"), QStringLiteral("lblDiskWeek"), 120, 840, 20.25);
    Line1 = placed(new PictureBox(picDisk, QStringLiteral("Line1")), 0, 1560, 9120, 15);
    Line1->setBackColor(Qt::black);
    lblDiskChoose = panelLabel(picDisk, QStringLiteral("lblDiskChoose"),
                               QStringLiteral("我要收看：(請點擊下方的第一片、第二片...)"), 360, 1800, 15.75);

    for (int i = 0; i < 10; ++i) {
        const double buttonLeft = i < 5 ? 360 : 3360;
        const double top = 2400 + 720 * (i % 5);
        imgDisk[i] =
            pictured(placed(new Image(picDisk, arrayName(QStringLiteral("imgDisk"), i)), buttonLeft, top, 1965, 615));
        imgDisk[i]->setPointer(Qt::PointingHandCursor);
        imgDisk[i]->hide();

        // The captions of the second column do not all line up: the sixth stands 60 twips further right.
        const double captionLeft = i < 5 ? 780 : (i == 5 ? 3780 : 3720);
        lblDisk[i] =
            newCaption(picDisk, arrayName(QStringLiteral("lblDisk"), i), QString::fromUtf8(kPartNames[i]),
                       {vbFont(QStringLiteral("標楷體"), 20.25, true), Qt::black}, captionLeft, 2520 + 720 * (i % 5));
        lblDisk[i]->setCursor(Qt::PointingHandCursor);
        lblDisk[i]->hide();

        Forms::onEvent(imgDisk[i], &Image::Click, this, [this, i] { imgDisk_Click(i); });
        Forms::onEvent(lblDisk[i], &Label::Click, this, [this, i] { lblDisk_Click(i); });
    }

    optWMP = placed(new OptionButton(picDisk, QStringLiteral("optWMP")), 5880, 4080, 300, 300);
    lblWMP = panelLabel(picDisk, QStringLiteral("lblWMP"), QStringLiteral("使用Media player"), 6240, 4080, 14.25);
    optVLC = placed(new OptionButton(picDisk, QStringLiteral("optVLC")), 5880, 4680, 300, 300);
    lblVid = panelLabel(picDisk, QStringLiteral("lblVid"), QStringLiteral("使用VLC player"), 6240, 4680, 14.25);
    for (OptionButton* o : {optWMP, optVLC}) {
        o->setAutoFillBackground(true);
        QPalette p = o->palette();
        p.setColor(QPalette::Window, Qt::white);
        o->setPalette(p);
    }
    // Every run starts with VLC, whatever was chosen before.
    optVLC->setValue(true);

    Forms::onEvent(lblWMP, &Label::Click, this, &frmMain::lblWMP_Click);
    Forms::onEvent(lblVid, &Label::Click, this, &frmMain::lblVid_Click);
}

// A part chosen: its week checked again, its media address asked for, the chosen player started.
void frmMain::imgDisk_Click(int index) {
    try {
        Protocol::ReseedRandomKeys();
        const QString nonce = Protocol::RandomKey();
        const QString movieFile = imgDisk[index]->Tag;

        if (Protocol::IsNumeric(lblWeekID->Caption()) && !LoadWeekList(lblWeekID->Caption())) {
            if (!IsLoaded())
                return;
            // The week can no longer be made up: back to the classes, nothing asked of the media host.
            lblPrevious_Click();
            Screen::setMousePointer(MousePointer::vbDefault);
            return;
        }
        // The re-check's message may have let the window go.
        if (!IsLoaded())
            return;

        StudentNo = Protocol::TrimBlanks(StudentNo);
        lblmovie->setCaption(
            mWinhttp::HttpGet(Protocol::GetMovieUrlS3Url(MediaHost, nonce, StudentNo, movieFile, SchoolCode)));

        bool started = false;
        if (optWMP->Value()) {
            Screen::setMousePointer(MousePointer::vbDefault);
            started = PlayWithMediaPlayer();
        } else if (optVLC->Value()) {
            started = PlayWithVlc();
        }
        // The start lets the waiting messages run: the window may have gone meanwhile.
        if (!IsLoaded())
            return;
        if (!started) {
            // The start has shown why.
            Screen::setMousePointer(MousePointer::vbDefault);
            return;
        }

    } catch (const VbError& e) {
        ShowHandlerError(e.description());
        return;
    }
    // The option that is selected now: the student may have changed it while the player started.
    const QString choice = optWMP->Value() ? QStringLiteral("WMP") : QStringLiteral("VLC");
    // The watermark first: nothing that the settings store does may keep it off the video.
    try {
        frmWater* water = Forms::use<frmWater>();
        water->Show();
        water->raise();
    } catch (...) {
    }
    try {
        SaveSetting(QStringLiteral("vorlix"), QStringLiteral("picPlayer"), QStringLiteral("player"), choice);
    } catch (const VbError& e) {
        ReportSettingsError(e.description());
    }
}

void frmMain::lblDisk_Click(int index) {
    imgDisk_Click(index);
}

void frmMain::lblWMP_Click() {
    optWMP->setValue(true);
}

void frmMain::lblVid_Click() {
    optVLC->setValue(true);
}
