// The login with the device check and the lock-outs, the class list, and the two panels that a
// login opens: the two-device panel and the class notice.
#include "mainwindow/TenantTable.h"
#include "mainwindow/frmErrTooMany.h"
#include "mainwindow/frmMain.h"
#include "platform/Captions.h"
#include "platform/Clock.h"
#include "platform/ComputerName.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/PlayerComponents.h"
#include "platform/ResumeNext.h"
#include "platform/RunOnce.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "playback/frmWater.h"
#include "service/Module_Functions.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "service/modGetMACadr.h"
#include "startup/Module1.h"

#include <QTimer>

using namespace Module1;

namespace {
// Key code of Enter as the KeyPress handler receives it in keyAscii.
const int kEnter = 13;

// One line of a popup panel's text, in an 18-point face and black, at the given place.
Label* panelLine(QWidget* parent, const QString& name, const QString& caption, double left, double top) {
    return newCaption(parent, name, caption, {vbFont(QStringLiteral("新細明體"), 18), Qt::black}, left, top);
}

// An OK button of a popup panel: a box with the button picture and a white caption on it.
PictureBox* okButton(QWidget* parent, const QString& name, double left, double top, double width, double height,
                     Deferred<Label>& caption, const QString& captionName, const QString& words) {
    auto* box = placed(new PictureBox(parent, name), left, top, width, height);
    pictured(box, QSize(380, 60), QString(), QStringLiteral("imgPointUp"));
    caption = new Label(box, captionName, words);
    caption->setFont(vbFont(QStringLiteral("新細明體"), 14.25));
    caption->setForeColor(Qt::white);
    caption->setTransparent(true);
    caption->setAlignment(Qt::AlignCenter);
    // The caption spans the whole box and is 360 high, set in the middle of the box's height: for
    // the 540-high buttons below its top is (540 - 360) / 2 = 90.
    caption->Move(0, (height - 360) / 2, width, 360);
    return box;
}

// Every login field takes the same place inside its frame, with no border of its own, so that the
// frame's picture shows around it; the text is drawn in a fixed colour on white.
TextBox* loginField(QWidget* frame, const QString& name) {
    auto* t = placed(new TextBox(frame, name), 240, 120, 2652, 408);
    t->setFrame(false);
    t->setFont(vbFont(QStringLiteral("標楷體"), 20.25, true));
    QPalette p = t->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, vbColor(12582912));
    t->setPalette(p);
    return t;
}

// The counter's caption plus one, as text: "2" gives "3"; empty or non-numeric text starts the
// count again at "1".
QString incremented(const Label* counter) {
    const QString t = counter->Caption();
    return Protocol::IsNumeric(t) ? QString::number(static_cast<long long>(Protocol::LeadingNumber(t)) + 1)
                                  : QStringLiteral("1");
}
} // namespace

// The password comes from the field at each call, so a change to the field shows in every request
// built after it.
Protocol::Student frmMain::student() const {
    return {BranchCode, StudentNo, txtPass->Text()};
}

// The login panel is placed on the window itself; its pictures and the two fields are laid out at
// fixed positions.
void frmMain::createLoginControls() {
    picLogin = placed(new PictureBox(this, QStringLiteral("picLogin")), 0, 0, 5055, 4575);
    picLogin->setBackColor(Qt::white);
    imgLoginHelp = pictured(placed(new Image(picLogin, QStringLiteral("imgLoginHelp")), 45, 0, 4650, 1050),
                            QStringLiteral("原始密碼為身分證末四碼\n無法使用請聯絡負責老師"));
    picLoginSN = placed(new PictureBox(picLogin, QStringLiteral("picLoginSN")), 945, 1200, 3975, 855);
    txtSN = loginField(picLoginSN, QStringLiteral("txtSN"));
    // The number field asks for Latin input with no prediction; the password field below turns the
    // input method off and shows only asterisks.
    txtSN->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    PicLoginPass = placed(new PictureBox(picLogin, QStringLiteral("PicLoginPass")), 945, 2100, 3975, 855);
    txtPass = loginField(PicLoginPass, QStringLiteral("txtPass"));
    txtPass->setPasswordChar(QLatin1Char('*'));
    txtPass->setAttribute(Qt::WA_InputMethodEnabled, false);
    imgLoginSN =
        pictured(placed(new Image(picLogin, QStringLiteral("imgLoginSN")), 40, 1340, 975, 495), QStringLiteral("學號"));
    imgLoginPass = pictured(placed(new Image(picLogin, QStringLiteral("imgLoginPass")), 40, 2260, 975, 495),
                            QStringLiteral("密碼"));
    cmdOK = pictured(placed(new Image(picLogin, QStringLiteral("cmdOK")), 45, 3240, 3375, 1140),
                     QStringLiteral("開始查詢"));
    cmdOK->setPointer(Qt::PointingHandCursor);
    cmdClear = pictured(placed(new Image(picLogin, QStringLiteral("cmdClear")), 3765, 3120, 1140, 1215),
                        QStringLiteral("清除"), QStringLiteral("imgClearUp"));
    cmdClear->setPointer(Qt::PointingHandCursor);
    // The error picture lies in front of the number field and the upper part of the password field.
    fraError = placed(new PictureBox(picLogin, QStringLiteral("fraError")), 0, 1320, 4960, 1360);
    pictured(fraError, QSize(330, 91), QStringLiteral("帳號或密碼錯誤"));
    fraError->hide();

    Forms::onEvent(txtSN, &TextBox::Change, this, &frmMain::txtSN_Change);
    Forms::onEvent(txtPass, &TextBox::Change, this, &frmMain::txtPass_Change);
    Forms::onEvent(txtPass, &TextBox::KeyPress, this, &frmMain::txtPass_KeyPress);
    Forms::onEvent(cmdOK, &Image::Click, this, &frmMain::cmdOK_Click);
    Forms::onEvent(cmdClear, &Image::Click, this, &frmMain::cmdClear_Click);
}

// The device panel is placed on the window, while the class notice is placed on the class panel,
// so the notice only shows while that panel does.
void frmMain::createLoginPopups() {
    picDeviceError = placed(new PictureBox(this, QStringLiteral("picDeviceError")), 0, 0, 6135, 4575);
    picDeviceError->setBackColor(vbColor(0xD0D0D0));
    picDeviceError->hide();
    lblDeviceError1 = panelLine(picDeviceError, QStringLiteral("lblDeviceError1"),
                                QStringLiteral("最多只能從2台不同設備登入。"), 720, 600);
    lblDeviceError2 = panelLine(picDeviceError, QStringLiteral("lblDeviceError2"), QString(), 720, 1080);
    lblDeviceError3 = panelLine(picDeviceError, QStringLiteral("lblDeviceError3"),
                                QStringLiteral("這是第3台設備,，無法登入。"), 720, 1920);
    lblDeviceError4 =
        panelLine(picDeviceError, QStringLiteral("lblDeviceError4"), QStringLiteral("請洽詢補習班。"), 720, 2520);
    picDeviceErrorOK = okButton(picDeviceError, QStringLiteral("picDeviceErrorOK"), 2040, 3600, 2055, 540,
                                lblDeviceErrorOK, QStringLiteral("lblDeviceErrorOK"), QStringLiteral("確定"));

    picClassInform = placed(new PictureBox(picClass, QStringLiteral("picClassInform")), 0, 0, 6135, 2775);
    picClassInform->setBackColor(vbColor(0xD0D0D0));
    picClassInform->hide();
    LabelW9 = panelLine(picClassInform, QStringLiteral("LabelW9"), QStringLiteral("看課前，請先點開【注意事項】，"),
                        480, 480);
    LabelW8 =
        panelLine(picClassInform, QStringLiteral("LabelW8"), QStringLiteral("確認上課範圍及新發講義。"), 480, 1080);
    LabelW8->setAutoSize(false);
    LabelW8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without auto-size, the second line spans the panel less the 480 margin on both sides (6135 -
    // 960 = 5175), so the centred text sits in the middle of the panel.
    LabelW8->setWidth(6135 - 2 * 480);
    picClassInformOK = okButton(picClassInform, QStringLiteral("picClassInformOK"), 2160, 1800, 1815, 540,
                                lblClassInformOK, QStringLiteral("lblClassInformOK"), QStringLiteral("我知道了"));
    picClassInformOK->setPointer(Qt::PointingHandCursor);

    Forms::onEvent(picDeviceErrorOK, &PictureBox::Click, this, &frmMain::picDeviceErrorOK_Click);
    Forms::onEvent(lblDeviceErrorOK, &Label::Click, this, &frmMain::lblDeviceErrorOK_Click);
    Forms::onEvent(picClassInformOK, &PictureBox::Click, this, &frmMain::picClassInformOK_Click);
    Forms::onEvent(lblClassInformOK, &Label::Click, this, &frmMain::lblClassInformOK_Click);
}

// A complete student number empties the password and moves the focus there. Any error is
// swallowed, so typing is never interrupted.
void frmMain::txtSN_Change() {
    try {
        if (txtSN->Text().size() == StudentNoLength) {
            txtPass->setText(QString());
            txtPass->setFocus();
        }
    } catch (...) {
    }
}

// Without a branch code, the fourth password character starts the login by itself. A false
// DoEvents means the window went during the dispatch, and nothing more is done.
void frmMain::txtPass_Change() {
    if (!BranchCode.isEmpty() || txtPass->Text().size() != 4)
        return;
    if (!DoEvents())
        return;
    cmdOK_Click();
}

void frmMain::txtPass_KeyPress(int& keyAscii) {
    if (keyAscii != kEnter)
        return;
    // Setting the code to zero swallows the Enter key, so the field never receives it.
    keyAscii = 0;
    cmdOK_Click();
}

void frmMain::cmdOK_Click() {
    // While the login runs, a second start of it (Enter, the login button or a fourth password
    // character during the wait after a failure) is refused.
    const RunOnce once(loginRunning_);
    if (once.refused())
        return;
    try {
        // A number of the wrong length counts as a failed login without any request being sent.
        if (txtSN->Text().size() != StudentNoLength) {
            loginFailed();
            return;
        }
        Screen::setMousePointer(MousePointer::vbHourglass);
        StudentNo = txtSN->Text();
        // The answer is one of three kinds: Failed goes the way of a wrong password, Unreachable
        // only shows a message, and any other kind is a successful login.
        const Protocol::LoginAnswer login =
            Protocol::ReadLoginAnswer(Module_Functions::RequestStudentLogin(StudentNo, txtPass->Text()));
        if (login.kind == Protocol::LoginAnswer::Failed) {
            loginFailed();
            return;
        }
        if (login.kind == Protocol::LoginAnswer::Unreachable) {
            Screen::setMousePointer(MousePointer::vbDefault);
            MsgBoxW(QStringLiteral("無法連線到補習班伺服器, 請檢查是否有被防毒或防火牆封鎖"), MsgStyle::vbCritical);
            return;
        }

        // The login time is stored as text; the leave-play timer reads it back to enforce the
        // login limit.
        lblLoginTime->setCaption(Now().toString(TimeTextFormat));
        StudentName = login.name;
        frmWater* water = Forms::use<frmWater>();
        water->Label1->setCaption(water->TextFor(StudentNo, StudentName));

        // With the server check on, the device must be registered: "2" is the answer for a third
        // device and opens the two-device panel, "1" lets the login go on, and any other answer,
        // or an empty address, stops it with a message.
        if (ServerCheckEnabled) {
            const QString address = modGetMACadr::GetMacAddress();
            if (address.isEmpty()) {
                Screen::setMousePointer(MousePointer::vbDefault);
                MsgBoxW(QStringLiteral("讀取設備名稱發生問題"), MsgStyle::vbCritical);
                return;
            }
            const QString device = mWinhttp::HttpGet(
                Protocol::CheckMacUrl(ServerHost, student(), address, ReadComputerName(), Protocol::RandomKey()));
            if (device == QLatin1String("2")) {
                Screen::setMousePointer(MousePointer::vbDefault);
                picDeviceError->show();
                picDeviceError->ZOrder(0);
                return;
            }
            if (device != QLatin1String("1")) {
                Screen::setMousePointer(MousePointer::vbDefault);
                MsgBoxW(QStringLiteral("儲存設備名稱發生問題"), MsgStyle::vbCritical);
                return;
            }
        }

        ClearWeekRows();
        // The flag is true only while the two lists are filled from the class-list answer, and
        // false again before a class is chosen.
        FillingClassList = true;
        lblPages->hide();
        cmdPrevious->hide();
        cmdNext->hide();
        cmbClass->Clear();
        cmbClassID->Clear();
        for (const Protocol::Row& row :
             Protocol::SplitRows(Module_Functions::RequestClassList(StudentNo, txtPass->Text())))
            AddClassItem(row.text);
        FillingClassList = false;
        if (cmbClass->ListCount() > 0) {
            // The first class is chosen, which shows its week page.
            chooseClassByCode(0);
            // The week page may have reported an error, and the window may have gone meanwhile.
            if (!IsLoaded())
                return;
        }
        // A successful login resets the run of failures, so the next lock-out needs three failures
        // again; lblErrTimes is left as it is.
        lblErrCount->setCaption(QStringLiteral("0"));
        picLogin->hide();
        picClass->show();
        SignedIn = true;
        // Once the class panel is painted, libvlc is started for the first viewing while the student
        // chooses a week.
        QTimer::singleShot(0, this, &PlayerComponents::PrepareVlc);
        // The notice is shown for a school whose row asks for it, and brought to the front above
        // the class panel's rows.
        const bool notice = TenantRow->classNotice;
        picClassInform->setVisible(notice);
        if (notice)
            picClassInform->ZOrder(0);
        Screen::setMousePointer(MousePointer::vbDefault);
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    } catch (const std::exception& e) {
        ShowHandlerError(QString::fromLocal8Bit(e.what()));
    }
}

// A failed login: the error picture for a second and a half, empty fields, and on the third
// failure in a row a lock-out of ten seconds for each lock-out of the run so far. The login's last
// step: where the window goes during one of its waits, it ends there.
void frmMain::loginFailed() {
    Screen::setMousePointer(MousePointer::vbDefault);
    // The failure count grows before the wait, so a login started during the wait sees the new
    // count.
    lblErrCount->setCaption(incremented(lblErrCount));
    fraError->show();
    // A false wait or dispatch means the window went meanwhile, and the fields are left alone.
    if (!WaitSeconds(1.5f))
        return;
    fraError->hide();
    if (!DoEvents())
        return;
    txtSN->setText(QString());
    txtPass->setText(QString());
    txtSN->setFocus();
    // On the third failure the lock-out counter grows, and the wait grows with it: 10 seconds for
    // the first lock-out, 20 for the second, 30 for the third.
    if (Protocol::LeadingNumber(lblErrCount->Caption()) >= 3) {
        lblErrTimes->setCaption(incremented(lblErrTimes));
        auto* lockOut = Forms::use<frmErrTooMany>();
        lockOut->lblSecond->setCaption(
            QString::number(10 * static_cast<long long>(Protocol::LeadingNumber(lblErrTimes->Caption()))));
        // The failure count goes back to zero only after the lock-out window closes normally; if
        // the main window went meanwhile, nothing more is done.
        if (!lockOut->ShowModal())
            return;
        lblErrCount->setCaption(QStringLiteral("0"));
    }
}

// A row that cannot be read is skipped, so the name list and the key list always receive their
// items together and stay at matching indices.
void frmMain::AddClassItem(const QString& row) {
    const std::optional<Protocol::ClassRow> item = Protocol::ReadClassRow(row);
    if (!item)
        return;
    cmbClass->AddItem(item->name);
    cmbClassID->AddItem(item->key);
}

QString frmMain::ReadComputerName() {
    return ComputerName();
}

// Both fields are emptied and the focus goes back to the number; any error is swallowed.
void frmMain::cmdClear_Click() {
    try {
        txtSN->setText(QString());
        txtPass->setText(QString());
        txtSN->setFocus();
    } catch (...) {
    }
}

// Closing the device panel leaves the login panel as it was, so the student can try again.
void frmMain::picDeviceErrorOK_Click() {
    picDeviceError->hide();
}
// The caption covers the OK box, so a click on it is handled as a click on the box.
void frmMain::lblDeviceErrorOK_Click() {
    picDeviceErrorOK_Click();
}
void frmMain::picClassInformOK_Click() {
    picClassInform->hide();
}
// Same for the notice's caption: a click on it is handled as a click on its box.
void frmMain::lblClassInformOK_Click() {
    picClassInformOK_Click();
}
