#include "playback/frmVLCPlayer.h"

#include "platform/PlayerComponents.h"
#include "platform/ResumeNext.h"
#include "platform/VbError.h"
#include "playback/frmTime.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <cmath>

namespace {
// At least two digits; a negative number keeps its sign in front.
QString twoDigits(qint32 n) {
    const QString digits = QStringLiteral("%1").arg(std::abs(static_cast<qint64>(n)), 2, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// A length in milliseconds as a 32-bit whole number, halves to the even neighbour.
qint32 wholeMilliseconds(double ms) {
    const double rounded = std::nearbyint(ms);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX))
        throw VbError(vbErrOverflow, QStringLiteral("溢位"));
    return static_cast<qint32>(rounded);
}
} // namespace

VlcPluginControl& frmVLCPlayer::plugin() const {
    if (!VLC1)
        throw VbError(91, QStringLiteral("物件變數或 With 區塊變數未設定"));
    return *VLC1;
}

QString ClockText(qint32 ms) {
    // Whole-number division cuts towards zero and the remainder keeps the sign, as the clock asks.
    return twoDigits(ms / 3600000) + QLatin1Char(':') + twoDigits((ms / 60000) % 60) + QLatin1Char(':') +
           twoDigits((ms / 1000) % 60);
}

frmVLCPlayer::frmVLCPlayer() : PlayerWindow(QStringLiteral("frmVLCPlayer"), 13965, 9780) {
    Forms::onEvent(cmdSpeedUp, &CommandButton::Click, this, &frmVLCPlayer::cmdSpeedUp_Click);
    Forms::onEvent(cmdSpeedDown, &CommandButton::Click, this, &frmVLCPlayer::cmdSpeedDown_Click);
    Forms::onEvent(cmdSMSClose, &CommandButton::Click, this, &frmVLCPlayer::cmdSMSClose_Click);
}

void frmVLCPlayer::Form_Load() {
    VLC1 = PlayerComponents::createVlcPlugin(this);
    VLC1->setObjectName(QStringLiteral("txtName"));
    Forms::onEvent(VLC1, &VlcPluginControl::MediaPlayerEncounteredError, this,
                   &frmVLCPlayer::VLC1_MediaPlayerEncounteredError);
    Forms::onEvent(VLC1, &VlcPluginControl::MediaPlayerTimeChanged, this, &frmVLCPlayer::VLC1_MediaPlayerTimeChanged);
    VLC1->setFullscreenEnabled(false);
    VLC1->show();
    // Made after the design controls, the video lies beneath them.
    VLC1->lower();
    KeepTopRowOverVideo();
    LeaveBackgroundToTheServer();
    Forms::use<frmTime>()->Show();
}

void frmVLCPlayer::ToPlay(const QString& address) {
    plugin().PlaylistAdd(address);
    plugin().PlaylistPlay();
}

void frmVLCPlayer::Form_Resize() {
    resumeNext([this] { plugin().MoveTo(0, 0); });
    resumeNext([this] {
        plugin().setWidth(Width() - 200);
        plugin().setHeight(Height() - 680);
    });
    resumeNext([this] {
        if (frmTime* time = Forms::find<frmTime>())
            time->setLeft(Width() - time->Width() - cmdSMSClose->Width() - 180);
    });
    resumeNext([this] { PlaceCloseButton(); });
}

void frmVLCPlayer::cmdSpeedDown_Click() {
    try {
        // Counted in tenths, so 0.1x is the slowest.
        if (!(RateTenths(plugin().InputRate()) - 1 > 0))
            return;
        plugin().setInputRate((RateTenths(plugin().InputRate()) - 1) / 10.0);
        txtRate->setText(RateText(plugin().InputRate()));
    } catch (...) {
        // A player that fails ends the click; the window and its texts stay as they were.
    }
}

void frmVLCPlayer::cmdSpeedUp_Click() {
    try {
        plugin().setInputRate((RateTenths(plugin().InputRate()) + 1) / 10.0);
        txtRate->setText(RateText(plugin().InputRate()));
    } catch (...) {
    }
}

void frmVLCPlayer::cmdSMSClose_Click() {
    resumeNext([this] { plugin().PlaylistStop(); });
    resumeNext([this] { Unload(); });
}

void frmVLCPlayer::Form_Unload(int&) {
    resumeNext([this] { plugin().PlaylistStop(); });
    resumeNext([this] { Timer1->setEnabled(false); });
    // A time event that comes in here still finds the time window loaded.
    // The unload's steps run whole, whatever the waits find.
    resumeNext([] { static_cast<void>(Module1::WaitSeconds(0.001f)); });
    resumeNext([] { static_cast<void>(DoEvents()); });
    resumeNext([] { Forms::unload<frmWater>(); });
    resumeNext([] { Forms::unload<frmTime>(); });
    resumeNext([this] {
        // The control may be the sender of the event that unloads this window: it goes once that is over,
        // and no event of it reaches this window again.
        if (VLC1) {
            VLC1->disconnect(this);
            VLC1->hide();
            VLC1->deleteLater();
            VLC1 = nullptr;
        }
    });
}

void frmVLCPlayer::VLC1_MediaPlayerEncounteredError() {
    ReportPlaybackError();
}

void frmVLCPlayer::VLC1_MediaPlayerTimeChanged(int newTime) {
    try {
        const qint32 length = wholeMilliseconds(plugin().InputLength());
        if (frmTime* time = Forms::find<frmTime>())
            time->lblTime->setCaption(ClockText(newTime) + QStringLiteral(" / ") + ClockText(length));
    } catch (...) {
        // The time text keeps its last value.
    }
}
