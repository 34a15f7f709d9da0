// The ways out: the back road, the logout, closing the main window, and the session limits of the
// leave-play timer.
#include "mainwindow/TenantTable.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ResumeNext.h"
#include "platform/VbError.h"
#include "playback/frmWater.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

using namespace Module1;

namespace {
const QString kVlcPlayer = QStringLiteral("frmVLCPlayer");
const QString kWmpPlayer = QStringLiteral("frmWMPPlayer");

// A stored time (TimeTextFormat); invalid for any text that is no such time.
QDateTime storedTime(const QString& text) {
    return QDateTime::fromString(text, TimeTextFormat);
}

// Minute boundaries passed from a local time to another, as wall-clock times.
qint64 minutesBetween(const QDateTime& from, const QDateTime& to) {
    auto minuteOf = [](const QDateTime& t) {
        return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
    };
    return minuteOf(to) - minuteOf(from);
}
} // namespace

void frmMain::createLeavingControls() {
    Forms::onEvent(lblMain, &Image::Click, this, &frmMain::lblMain_Click);
    Forms::onEvent(lblPrevious, &Image::Click, this, &frmMain::lblPrevious_Click);
    Forms::onEvent(lblLogOut, &Image::Click, this, &frmMain::lblLogOut_Click);
    Forms::onEvent(TimerLeavePlay, &Timer::Tick, this, &frmMain::TimerLeavePlay_Timer);
}

bool frmMain::ClosePlayerWindows(PlayersOrder order) {
    const auto close = [](const QString& name) {
        resumeNext([&name] {
            if (!IsFormLoaded(name))
                return;
            const QList<Form*> forms = Forms::loaded();
            for (Form* f : forms)
                if (f->Name() == name)
                    f->Unload();
        });
    };
    const bool vlcFirst = order == PlayersOrder::VlcFirst;
    close(vlcFirst ? kVlcPlayer : kWmpPlayer);
    close(vlcFirst ? kWmpPlayer : kVlcPlayer);
    return IsLoaded();
}

// Pending while the text is a request address, in these lower-case letters.
bool frmMain::LogoutPending() const {
    return lblLogoutCmd->Caption().startsWith(QLatin1String("http://"));
}

// The pending logout request to the school's server; a transport failure leaves it pending.
void frmMain::SendPendingLogout() {
    if (!LogoutPending())
        return;
    mWinhttp::HttpGet(lblLogoutCmd->Caption());
    lblLogoutCmd->setCaption(QString());
}

void frmMain::lblPrevious_Click() {
    lblMain_Click();
}

// The back road: the players closed and the class panel shown again (the login panel when nobody is
// signed in); the pending logout request goes to the school's server and a copy to the media host.
void frmMain::lblMain_Click() {
    try {
        if (!ClosePlayerWindows(PlayersOrder::MediaPlayerFirst))
            return;
        picDiskVLCSetup->hide();
        picDiskError->hide();
        picDiskDownload->hide();
        lblStartPlayTime->setCaption(QString());
        TimerLeavePlay->setEnabled(false);
        if (!SignedIn) {
            picDisk->hide();
            picClass->hide();
            picLogin->show();
            resumeNext([] { Forms::use<frmWater>()->Hide(); });
            return;
        }
        CurrentPage = 1;
        if (!ShowWeekPage(1))
            return;
        picLogin->hide();
        picDisk->hide();
        picClass->show();
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
        return;
    }

    // Each step runs whatever the one before it did; the request is sent once at most.
    resumeNext([] { Forms::unload<frmWater>(); });
    if (!LogoutPending())
        return;
    const QString request = lblLogoutCmd->Caption();
    resumeNext([&] { mWinhttp::HttpGet(request); });
    resumeNext([&] { mWinhttp::HttpGet(Protocol::MediaLogoutCopy(request, ServerHost, MediaHost)); });
    lblLogoutCmd->setCaption(QString());
}

void frmMain::lblLogOut_Click() {
    const int answer = MsgBoxW(QStringLiteral("確定要登出?"), MsgStyle::vbOKCancel | MsgStyle::vbQuestion);
    // The window may have been closed while the question was open.
    if (answer == MsgAnswer::vbCancel || !IsLoaded())
        return;
    try {
        picWeekNote->hide();
        picPoint->hide();
        lblStartPlayTime->setCaption(QString());
        SendPendingLogout();
        ReturnToLogin();
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
}

// Back to the login panel: the fields emptied and nobody signed in.
void frmMain::ReturnToLogin() {
    if (!ClosePlayerWindows(PlayersOrder::VlcFirst))
        return;
    try {
        txtSN->setText(QString());
        txtPass->setText(QString());
        StudentNo.clear();
        StudentName.clear();
        SignedIn = false;
        picClass->hide();
        picLogin->show();
        picDisk->hide();
        Forms::use<frmWater>()->Hide();
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
        return;
    }
    resumeNext([] { Forms::unload<frmWater>(); });
    if (!DoEvents())
        return;
    resumeNext([this] { txtSN->setFocus(); });
}

// Closing is never refused.
void frmMain::Form_QueryUnload(int& cancel, int unloadMode) {
    Q_UNUSED(cancel);
    Q_UNUSED(unloadMode);
}

// The main window closes: the pending logout request goes to the school's server, then every other
// window is unloaded, which ends the program.
void frmMain::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    try {
        if (LogoutPending()) {
            SendPendingLogout();
            // The unload goes on whatever the dispatch lets happen.
            static_cast<void>(DoEvents());
        }
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
    const QList<Form*> forms = Forms::loaded();
    for (Form* f : forms)
        if (f->Name() != QLatin1String("frmMain"))
            resumeNext([f] { f->Unload(); });
}

// Every minute: for the one school with session limits, the login limit returns the student to the
// login panel and the lesson limit ends the lesson. The timer leaves the mouse pointer alone.
void frmMain::TimerLeavePlay_Timer() {
    const std::optional<TenantTable::SessionLimits> limits = TenantRow->sessionLimits;
    if (!limits) {
        TimerLeavePlay->setEnabled(false);
        return;
    }
    const QDateTime now = Now();
    const QDateTime login = storedTime(lblLoginTime->Caption());
    if (login.isValid() && minutesBetween(login, now) >= limits->afterLogin) {
        picWeekNote->hide();
        picPoint->hide();
        lblStartPlayTime->setCaption(QString());
        try {
            SendPendingLogout();
        } catch (const VbError& e) {
            // The request stays pending; the next tick tries again.
            MsgBoxW(e.description(), MsgStyle::vbCritical);
            return;
        }
        ReturnToLogin();
        return;
    }

    const QDateTime start = storedTime(lblStartPlayTime->Caption());
    if (!start.isValid() || minutesBetween(start, now) < limits->afterConfirmation)
        return;
    if (!ClosePlayerWindows(PlayersOrder::VlcFirst))
        return;
    try {
        cmbClass_Click();
    } catch (const VbError& e) {
        // The lesson stays open and the next tick acts again.
        MsgBoxW(e.description(), MsgStyle::vbCritical);
        return;
    }
    // The class's page may have reported an error meanwhile, and the back road closes the players.
    if (!IsLoaded())
        return;
    lblMain_Click();
    if (!IsLoaded())
        return;
    TimerLeavePlay->setEnabled(false);
}
