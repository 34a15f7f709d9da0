// The watch button of a week row, the points prompt with the viewing records, and the loading notice.
#include "mainwindow/frmMain.h"
#include "platform/Captions.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/PlayerComponents.h"
#include "platform/ResumeNext.h"
#include "platform/RunOnce.h"
#include "platform/VbError.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

#include <QTimer>

using namespace Module1;

namespace {
const QString kReadError = QStringLiteral("讀取資料發生錯誤");

// Too few points for a lesson that costs one.
void showNoPoints(const QString& contactText) {
    MsgBoxW(QStringLiteral("點數不足, 無法補課, 請洽") + contactText, MsgStyle::vbInformation);
}

Label* caption(QWidget* parent, const QString& name, const QString& text, double left, double top, double points,
               const QColor& color) {
    return newCaption(parent, name, text, {vbFont(QStringLiteral("微軟正黑體"), points), color}, left, top);
}
} // namespace

void frmMain::createLessonControls() {
    // The points prompt; its school notes lblPointPS1, lblPointPS2a and lblPointPS2b are in place already.
    picPoint->setBackColor(vbColor(0xD0D0D0));
    picPoint->setBorder(true);
    lblPointCaption = caption(picPoint, QStringLiteral("lblPointCaption"), QStringLiteral("lblPointCaption"), 480, 360,
                              18, Qt::black);
    lblPointFixed = caption(picPoint, QStringLiteral("lblPointFixed"), QStringLiteral("（不管進入幾次，使用時間不變）"),
                            480, 1020, 14.25, Qt::red);
    for (Label* note : {lblPointPS1, lblPointPS2a, lblPointPS2b})
        note->setTransparent(true);

    // The OK button's design picture is the released picture of every popup OK button.
    picPointOK = placed(new PictureBox(picPoint, QStringLiteral("picPointOK")), 1800, 1620, 2055, 540);
    pictured(picPointOK, QSize(380, 60), QString(), QStringLiteral("imgPointUp"));
    picPointOK->setPointer(Qt::PointingHandCursor);
    lblPointOK =
        caption(picPointOK, QStringLiteral("lblPointOK"), QStringLiteral("確定收看"), 540, 120, 14.25, Qt::white);
    lblPointOK->setCursor(Qt::PointingHandCursor);

    picPointCancel = placed(new PictureBox(picPoint, QStringLiteral("picPointCancel")), 4920, 1620, 2055, 540);
    picPointCancel->setBackColor(vbColor(0xF0F0F0));
    picPointCancel->setPointer(Qt::PointingHandCursor);
    lblPointCancel =
        caption(picPointCancel, QStringLiteral("lblPointCancel"), QStringLiteral("取　消"), 660, 120, 14.25, Qt::black);
    lblPointCancel->setCursor(Qt::PointingHandCursor);
    // The two captions stand in the middle of their buttons' height: the line of this computer's
    // face is taller than the design's, and at the design's top they sat on the bottom edge.
    for (Label* c : {lblPointOK, lblPointCancel})
        c->setTop(Twips::fromPixels((c->parentWidget()->height() - Twips::toPixels(c->Height())) / 2));

    // The loading notice, in front of the prompt while the records of a confirmation are sent.
    picLoading = placed(new PictureBox(picClass, QStringLiteral("picLoading")), 0, 0, 5415, 1095);
    picLoading->setBackColor(vbColor(0xE0E0E0));
    picLoading->setBorder(true);
    picLoading->hide();
    lblLoading = caption(picLoading, QStringLiteral("lblLoading"), QStringLiteral("讀取資料中，請稍後..."), 600, 300,
                         15.75, Qt::black);

    Forms::onEvent(picPointOK, &PictureBox::Click, this, &frmMain::picPointOK_Click);
    Forms::onEvent(lblPointOK, &Label::Click, this, &frmMain::lblPointOK_Click);
    Forms::onEvent(picPointCancel, &PictureBox::Click, this, &frmMain::picPointCancel_Click);
    Forms::onEvent(lblPointCancel, &Label::Click, this, &frmMain::lblPointCancel_Click);
}

// The watch button of week row index: the week checked again, the parts read, the session on the
// media host checked, the price asked, and the points prompt shown.
void frmMain::lblGoSee_Click(int index) {
    try {
        for (int i = 0; i < static_cast<int>(imgDisk.size()); ++i) {
            imgDisk[i]->hide();
            lblDisk[i]->hide();
        }
        const std::optional<Protocol::WeekRow> week = Protocol::ReadWeekRow(lblGoSee[index]->Tag);
        if (!week) {
            MsgBoxW(kReadError, MsgStyle::vbCritical);
            return;
        }
        const QString classId = week->classId;
        const QString weekId = week->weekId;
        QString flag = week->status;
        lblFlag->setCaption(flag);
        lblDiskWeek->setCaption(lblWeek[index]->Caption());

        if (Protocol::IsNumeric(weekId) && (!LoadWeekList(weekId) || !IsLoaded()))
            return;
        ShowClassPoints();

        const Protocol::Student student = this->student();
        Protocol::ReseedRandomKeys();
        const QString parts =
            mWinhttp::HttpGet(Protocol::MovieListUrl(ServerHost, student, weekId, classId, Protocol::RandomKey()));
        // The walk ends at the first bad row; the answer's last good row decides whether the lesson goes on.
        bool last = false;
        for (const Protocol::Row& row : Protocol::SplitRows(parts)) {
            last = SetDiscPart(row.index, row.text);
            if (!last)
                break;
        }
        // A bad row's message may have let the window go.
        if (!IsLoaded())
            return;

        // The media host must answer before anything is recorded, whatever the parts list gave.
        if (!KeepSession()) {
            MsgBoxW(QStringLiteral("無法連線到影片伺服器"), MsgStyle::vbInformation);
            return;
        }
        if (!last)
            return;

        lblDiskGroup->setCaption(cmbClass->Text());
        lblWeekID->setCaption(weekId);
        lblClassID->setCaption(classId);

        const QString price =
            mWinhttp::HttpGet(Protocol::CheckPointUrl(ServerHost, student, weekId, classId, Protocol::RandomKey()));
        if (price == QLatin1String("1")) {
            if (Protocol::LeadingNumber(lblPoint->Tag) <= 0) {
                showNoPoints(ContactText);
                return;
            }
            lblPointCaption->setCaption(QStringLiteral("補這堂課將扣 1 點，確定要補課?"));
        } else {
            // A free lesson is recorded with the flag "1".
            lblPointCaption->setCaption(QStringLiteral("補這堂課不扣點，確定要補課?"));
            flag = QStringLiteral("1");
        }
        lblFlag->setCaption(flag);
        picPoint->show();
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
}

// One row of the parts list: shows part index (0 to 9) with its movie file. False for a bad row.
bool frmMain::SetDiscPart(int index, const QString& row) {
    const std::optional<Protocol::DiscRow> part = Protocol::ReadDiscRow(row);
    if (!part) {
        MsgBoxW(kReadError, MsgStyle::vbCritical);
        return false;
    }
    if (index <= 9) {
        imgDisk[index]->Tag = part->movieFile();
        imgDisk[index]->show();
        lblDisk[index]->show();
    }
    return true;
}

bool frmMain::KeepSession() {
    return mWinhttp::HttpGet(Protocol::KeepSessionUrl(MediaHost, Protocol::RandomKey())) == QLatin1String("1");
}

// The confirmation: the viewing recorded on the school's server (tried twice) and on the media host,
// the matching logout request kept for the way out, and the parts panel opened.
void frmMain::picPointOK_Click() {
    // A click that arrives while the records are being sent is not a second confirmation.
    const RunOnce once(confirming_);
    if (once.refused())
        return;
    try {
        picLoading->show();
        if (!DoEvents())
            return;
        Protocol::ReseedRandomKeys();

        const QString weekId = lblWeekID->Caption();
        const QString classId = lblClassID->Caption();
        const QString flag = lblFlag->Caption();
        // The password field is read again for each request.
        auto record = [&] {
            const Protocol::Student student = this->student();
            return mWinhttp::HttpGetSafe(
                Protocol::SaveStuLoginUrl(ServerHost, student, weekId, classId, flag, Protocol::RandomKey()));
        };
        const QString first = record();
        if (first == QLatin1String("-1")) {
            picLoading->hide();
            showNoPoints(ContactText);
            return;
        }
        if (first != QLatin1String("1") && record() != QLatin1String("1")) {
            picLoading->hide();
            return;
        }

        const Protocol::Student student = this->student();
        lblLogoutCmd->setCaption(
            Protocol::SaveStuLogoutUrl(ServerHost, student, weekId, classId, flag, Protocol::RandomKey()));

        const QString media = mWinhttp::HttpGetSafe(Protocol::MediaSaveStuLoginUrl(
            MediaHost, StudentNo, weekId, classId, flag, AppVersion, SchoolCode, Protocol::RandomKey()));
        if (media == QLatin1String("1")) {
            // The lesson opens even when the balance cannot be read again.
            try {
                ShowClassPoints();
            } catch (const VbError& e) {
                ShowHandlerError(e.description());
                if (!IsLoaded())
                    return;
            }
        }

        picPoint->hide();
        lblStartPlayTime->setCaption(Now().toString(TimeTextFormat));
        TimerLeavePlay->setEnabled(true);
        picLoading->hide();
        picClass->hide();
        picDisk->show();
        // GStreamer is started for the Media Player while the student chooses a part: at the class
        // panel its start would slow the panel's showing.
        QTimer::singleShot(0, this, &PlayerComponents::PrepareMediaPlayer);
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
}

void frmMain::lblPointOK_Click() {
    picPointOK_Click();
}

void frmMain::picPointCancel_Click() {
    picPoint->hide();
}

void frmMain::lblPointCancel_Click() {
    picPointCancel_Click();
}
