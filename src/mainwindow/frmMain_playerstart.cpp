// The start of a part in the chosen player, the player error panel and the VLC set-up question.
#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Captions.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/PlayerComponents.h"
#include "platform/ResumeNext.h"
#include "platform/RunOnce.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "playback/PlayerWindow.h"
#include "playback/frmTestPlayers.h"
#include "playback/frmVLCPlayer.h"
#include "playback/frmWMPPlayer.h"
#include "playback/frmWater.h"
#include "startup/Module1.h"

#include <QMenu>
#include <QPointer>
#include <algorithm>

using Module1::IsFormLoaded;
using Module1::WaitSeconds;

namespace {
// panelGrey is the background of every panel made by panel(). captionBlue colours the first,
// title-like line of each panel.
const QColor panelGrey = vbColor(0xD0D0D0);
const QColor captionBlue = vbColor(0xC00000);

// Unlike the parts panel's labels, these are centred horizontally and top-aligned. The colour is
// black unless one is given.
Label* panelLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font, double left,
                  double top, const QColor& colour = Qt::black) {
    return newCaption(parent, name, caption, {font, colour, Qt::AlignHCenter | Qt::AlignTop}, left, top);
}

// Each panel starts hidden. ShowDiskError or the deferred handlers in the play methods show it and
// raise it.
PictureBox* panel(QWidget* parent, const QString& name, double left, double top, double width, double height) {
    auto* p = placed(new PictureBox(parent, name), left, top, width, height);
    p->setBackColor(panelGrey);
    p->hide();
    return p;
}

// A picture button with its caption in the middle.
PictureBox* captionedButton(QWidget* parent, const QString& name, double left, double top, double width, double height,
                            Deferred<Label>& caption, const QString& captionName, const QString& text,
                            const QColor& colour) {
    auto* b = placed(new PictureBox(parent, name), left, top, width, height);
    b->setPointer(Qt::PointingHandCursor);
    // The caption is written into the caller's Deferred<Label>, so the frmMain member is set while
    // the button is returned.
    caption = panelLabel(b, captionName, text, vbFont(QStringLiteral("新細明體"), 14.25), 0, 0, colour);
    caption->setCursor(Qt::PointingHandCursor);
    // The caption is first made at 0,0 only to learn its size, then moved to the middle. For
    // example, a 1695 by 540 button with a 400 by 300 caption gives left 647.5 and top 120.
    caption->MoveTo((width - caption->Width()) / 2, (height - caption->Height()) / 2);
    return b;
}

// Made means a test control could be created. PlayerMissing covers any other failure of the load.
// ModuleMissing means the load raised PlayerModuleMissing.
enum class Probe { Made, PlayerMissing, ModuleMissing };

// Loads the player's test window, which makes one player control, and unloads it at once: whether
// the player can be made on this computer, and if not, whether the player itself or the client's
// own player module is missing. Nothing of it stays behind.
template <class TestWindow> Probe ProbePlayer() {
    auto* probe = new TestWindow();
    Probe result = Probe::Made;
    try {
        // The specific catch must come first. Otherwise the catch-all would report a missing
        // module as a missing player and show the wrong panel.
        probe->Load();
    } catch (const PlayerModuleMissing&) {
        result = Probe::ModuleMissing;
    } catch (...) {
        result = Probe::PlayerMissing;
    }
    // The unload runs whatever the load did, so a failed probe leaves no test window behind.
    resumeNext([probe] { probe->Unload(); });
    return result;
}

// The text of whatever a start raised.
QString descriptionOf(std::exception_ptr error) {
    try {
        // The error is rethrown only to pick its text by type. A VbError gives its description, a
        // std::exception gives what() in the local 8-bit encoding, and anything else gives an
        // empty string.
        std::rethrow_exception(error);
    } catch (const VbError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

void errorRoad(std::exception_ptr error, const QString& title) {
    // The pointer is reset before the message box, so the student does not face a busy cursor
    // while reading the error.
    Screen::setMousePointer(MousePointer::vbDefault);
    MsgBoxW(descriptionOf(error), MsgStyle::vbCritical, title);
}

// Shows a fresh player window in front, connected to the main window, and lets the waiting
// messages run. Null when the main window went meanwhile.
template <class Window> QPointer<Window> showFresh(frmMain* main) {
    // The QPointer turns null if the window is deleted during the message runs, which stillOpen
    // then catches.
    const QPointer<Window> player = new Window();
    // The window is connected before Show, so a PlaybackError raised while it opens already
    // reaches ShowDiskError.
    main->ConnectPlayerWindow(player);
    player->Show();
    player->raise();
    player->activateWindow();
    if (!DoEvents())
        return nullptr;
    return player;
}

// A player window that is still there: something run by a dispatch on the way may have closed it.
template <class Window> bool stillOpen(const QPointer<Window>& window) {
    // Both checks are needed: a null pointer means the window was deleted, and a false IsLoaded
    // means it was unloaded but still exists.
    return window && window->IsLoaded();
}
} // namespace

// Three hidden panels are built over the parts panel: the player error lines, the VLC set-up
// question and the download notice. The VLC first-use link, its timer and the player context menu
// are built here too.
void frmMain::createPlayerStartControls() {
    const QFont line = vbFont(QStringLiteral("新細明體"), 18);

    // The left edge of -960 puts part of this panel outside the parts panel. ShowDiskError centres
    // the lines to make up for it.
    picDiskError = panel(picDisk, QStringLiteral("picDiskError"), -960, 1080, 6735, 3975);
    lblDiskError1 = panelLabel(picDiskError, QStringLiteral("lblDiskError1"), QStringLiteral("lblDiskError1"), line,
                               600, 600, captionBlue);
    lblDiskError2 =
        panelLabel(picDiskError, QStringLiteral("lblDiskError2"), QStringLiteral("lblDiskError2"), line, 600, 1560);
    lblDiskError3 =
        panelLabel(picDiskError, QStringLiteral("lblDiskError3"), QStringLiteral("lblDiskError3"), line, 600, 2040);
    picDiskErrorOK = placed(new PictureBox(picDiskError, QStringLiteral("picDiskErrorOK")), 2280, 3000, 2055, 540);
    pictured(picDiskErrorOK, picDiskErrorOK->size(), QString(), QStringLiteral("imgPointUp"));
    picDiskErrorOK->setPointer(Qt::PointingHandCursor);
    lblDiskErrorOK = panelLabel(picDiskErrorOK, QStringLiteral("lblDiskErrorOK"), QStringLiteral("確定"),
                                vbFont(QStringLiteral("新細明體"), 14.25), 720, 120, Qt::white);
    Forms::onEvent(picDiskErrorOK, &PictureBox::Click, this, &frmMain::picDiskErrorOK_Click);
    Forms::onEvent(lblDiskErrorOK, &Label::Click, this, &frmMain::lblDiskErrorOK_Click);

    picDiskVLCSetup = panel(picDisk, QStringLiteral("picDiskVLCSetup"), 1620, 1860, 5895, 2535);
    lblDiskVLCSetupTitle = panelLabel(picDiskVLCSetup, QStringLiteral("lblDiskVLCSetupTitle"),
                                      QStringLiteral("尚未安裝VLC Player"), line, 1320, 360, captionBlue);
    lblDiskVLCSetupQuestion = panelLabel(picDiskVLCSetup, QStringLiteral("lblDiskVLCSetupQuestion"),
                                         QStringLiteral("是否現在下載安裝？"), line, 1380, 960);
    picDiskVLCSetupOK =
        captionedButton(picDiskVLCSetup, QStringLiteral("picDiskVLCSetupOK"), 960, 1680, 1695, 540, lblDiskVLCSetupOK,
                        QStringLiteral("lblDiskVLCSetupOK"), QStringLiteral("是"), Qt::white);
    pictured(picDiskVLCSetupOK, picDiskVLCSetupOK->size(), QString(), QStringLiteral("imgPointUp"));
    // The "no" button is a little smaller than "yes" and gets a light grey back instead of a
    // picture.
    picDiskVLCSetupCancel = captionedButton(picDiskVLCSetup, QStringLiteral("picDiskVLCSetupCancel"), 3360, 1680, 1755,
                                            495, lblDiskVLCSetupCancel, QStringLiteral("lblDiskVLCSetupCancel"),
                                            QStringLiteral("否"), Qt::black);
    picDiskVLCSetupCancel->setBackColor(vbColor(0xF0F0F0));
    Forms::onEvent(picDiskVLCSetupOK, &PictureBox::Click, this, &frmMain::picDiskVLCSetupOK_Click);
    Forms::onEvent(lblDiskVLCSetupOK, &Label::Click, this, &frmMain::lblDiskVLCSetupOK_Click);
    Forms::onEvent(picDiskVLCSetupCancel, &PictureBox::Click, this, &frmMain::picDiskVLCSetupCancel_Click);
    Forms::onEvent(lblDiskVLCSetupCancel, &Label::Click, this, &frmMain::lblDiskVLCSetupCancel_Click);

    const QFont notice = vbFont(QStringLiteral("微軟正黑體"), 15.75);
    picDiskDownload = panel(picDisk, QStringLiteral("picDiskDownload"), 1620, 1440, 5895, 3375);
    lblDownloadWait = panelLabel(picDiskDownload, QStringLiteral("lblDownloadWait"),
                                 QStringLiteral("正在下載安裝程式，請稍後..."), notice, 600, 360);
    lblDownloadNote = panelLabel(picDiskDownload, QStringLiteral("lblDownloadNote"),
                                 QStringLiteral("註：安裝時請按[是]，允許變更。"), notice, 600, 960, Qt::red);
    blbDownLoadVLC1 =
        panelLabel(picDiskDownload, QStringLiteral("blbDownLoadVLC1"), QStringLiteral("如無法下載，請按此手動下載"),
                   vbFont(QStringLiteral("微軟正黑體"), 15.75, false, true), 600, 1560, captionBlue);
    blbDownLoadVLC1->setCursor(Qt::PointingHandCursor);
    lblDownloadByHand = panelLabel(picDiskDownload, QStringLiteral("lblDownloadByHand"),
                                   QStringLiteral("如果還是無法下載，可以到瀏覽器輸入下列網址下載"),
                                   vbFont(QStringLiteral("新細明體"), 11.25), 360, 2280);
    Text1 = placed(new TextBox(picDiskDownload, QStringLiteral("Text1")), 480, 2640, 4815, 375);
    Text1->setFrame(false);
    Text1->setFont(vbFont(QStringLiteral("新細明體"), 12));
    QPalette address = Text1->palette();
    address.setColor(QPalette::Base, vbColor(0xE0E0E0));
    Text1->setPalette(address);
    // The help address from the build settings sits in a text box, so the student can copy it into
    // a browser.
    Text1->setText(buildSettings().vlcInstallHelpUrl);
    Forms::onEvent(blbDownLoadVLC1, &Label::Click, this, &frmMain::blbDownLoadVLC1_Click);

    lblDiskVLCFirstUse =
        panelLabel(picDisk, QStringLiteral("lblDiskVLCFirstUse"), QStringLiteral("(第一次使用需要下載安裝)"),
                   vbFont(QStringLiteral("微軟正黑體"), 12), 6240, 5160);
    lblDiskVLCFirstUse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgDiskVLC = placed(new Image(picDisk, QStringLiteral("imgDiskVLC")), 6240, 5520, 2475, 405);
    pictured(imgDiskVLC, QStringLiteral("點我下載安裝VLC"), QStringLiteral("imgVLCW"));
    imgDiskVLC->setPointer(Qt::PointingHandCursor);
    Forms::onEvent(imgDiskVLC, &Image::Click, this, &frmMain::imgDiskVLC_Click);
    TimerVLC = new Timer(this, QStringLiteral("TimerVLC"), 1000, false);
    Forms::onEvent(TimerVLC, &Timer::Tick, this, &frmMain::TimerVLC_Timer);

    // The menu pops up only when a Media Player window sends MenuRequested, as wired in
    // ConnectPlayerWindow.
    mnuControl = new QMenu(this);
    mnuControl->setObjectName(QStringLiteral("mnuControl"));
    mnuControl->setTitle(QStringLiteral("選項"));
    for (const QString& item : {QStringLiteral("暫停"), QStringLiteral("繼續"), QStringLiteral("停止")})
        mnuControl->addAction(item);
}

// The three lines are set before measuring, because each one is centred by its own width.
void frmMain::ShowDiskError(const QString& line1, const QString& line2, const QString& line3) {
    lblDiskError1->setCaption(line1);
    lblDiskError2->setCaption(line2);
    lblDiskError3->setCaption(line3);
    // The panel reaches past the parts panel's left edge, which would cut off the start of each
    // line: the lines are centred in the part of the panel that shows.
    const double hidden = std::max(0.0, -picDiskError->Left());
    // With Left -960 and Width 6735, hidden is 960 and middle is 3847.5. A 2000-twip line then
    // gets left 2847.5. When Left is zero or more, middle is simply half the width.
    const double middle = (hidden + picDiskError->Width()) / 2;
    for (Label* line : {lblDiskError1, lblDiskError2, lblDiskError3})
        line->setLeft(middle - Twips::fromPixels(line->sizeHint().width()) / 2);
    picDiskError->show();
    // The panel is raised so it sits above the part buttons and the other panels.
    picDiskError->raise();
}

void frmMain::ConnectPlayerWindow(PlayerWindow* player) {
    // Every player window reports playback failures through the same three-line error panel. Only
    // Media Player windows also get the control menu.
    Forms::onEvent(player, &PlayerWindow::PlaybackError, this, &frmMain::ShowDiskError);
    if (auto* wmp = qobject_cast<frmWMPPlayer*>(player))
        Forms::onEvent(wmp, &frmWMPPlayer::MenuRequested, this, [this](const QPoint& at) { mnuControl->popup(at); });
}

void frmMain::ShowPlayerModuleMissing() {
    // VLC's packages would not help: the client's own part that plays is missing.
    ShowDiskError(QStringLiteral("無法啟動播放器"), QStringLiteral("本程式的播放元件不見了"),
                  QStringLiteral("請重新安裝本程式"));
}

void frmMain::picDiskErrorOK_Click() {
    picDiskError->hide();
}

void frmMain::lblDiskErrorOK_Click() {
    picDiskErrorOK_Click();
}

bool frmMain::PlayWithMediaPlayer() {
    // RunOnce on startingPlayer_ refuses a second start while one is running. Message runs inside
    // this method could otherwise re-enter it from another click, and imgDisk_Click treats the
    // refusal as "not started".
    const RunOnce once(startingPlayer_);
    if (once.refused())
        return false;
    // The player is probed before any player window is closed, so a computer without the player
    // keeps whatever was already playing.
    const Probe probe = ProbePlayer<frmTestWMP>();
    if (probe == Probe::ModuleMissing) {
        // The panel is shown through resumeNext, so an error while showing it does not stop the
        // false return.
        resumeNext([this] { ShowPlayerModuleMissing(); });
        return false;
    }
    if (probe == Probe::PlayerMissing) {
        // What the Media Player needs on this computer: Qt Multimedia with its GStreamer backend.
        resumeNext([this] {
            ShowDiskError(QStringLiteral("無法啟動 Media Player"), QStringLiteral("請安裝 libqt6multimedia6 與"),
                          QStringLiteral("gstreamer1.0-plugins-good 套件"));
        });
        return false;
    }
    // Open player windows are closed, VLC ones first. If that fails, the start stops.
    if (!ClosePlayerWindows(PlayersOrder::VlcFirst))
        return false;
    try {
        if (!DoEvents())
            return false;
        const QPointer<frmWMPPlayer> player = showFresh<frmWMPPlayer>(this);
        if (!stillOpen(player))
            return false;
        // The fresh control is stopped and closed before the address is set. The short wait lets
        // those calls settle, and the window is checked again afterwards.
        player->WindowsMediaPlayer1->Stop();
        player->WindowsMediaPlayer1->Close();
        if (!WaitSeconds(0.03f) || !stillOpen(player))
            return false;
        // A player that cannot open the address reports it with the error panel and closes its
        // window, here or later: the address was handed over all the same, and the start succeeded.
        bool playbackFailed = false;
        // The flag is captured by reference. The connection is therefore cut straight after the
        // wait, before any return, so the lambda never writes to it once this frame is gone.
        const QMetaObject::Connection failed =
            connect(player, &PlayerWindow::PlaybackError, this, [&playbackFailed] { playbackFailed = true; });
        player->WindowsMediaPlayer1->setURL(lblmovie->Caption());
        const bool loaded = WaitSeconds(0.03f);
        disconnect(failed);
        if (!loaded)
            return false;
        // A window that closed during the wait counts as started only if it reported a playback
        // error. Closed for any other reason, the start fails.
        if (!stillOpen(player))
            return playbackFailed;
        // The player's timer runs only once the address is set and the window is still open.
        player->Timer1->setEnabled(true);
        return true;
    } catch (...) {
        // Any error, of whatever type, ends in a critical message box with an empty title.
        errorRoad(std::current_exception(), QString());
        return false;
    }
}

bool frmMain::PlayWithVlc() {
    const RunOnce once(startingPlayer_);
    if (once.refused())
        return false;
    // The same guard and probe as the Media Player start apply here. A missing player leads to the
    // set-up question instead of error lines.
    const Probe probe = ProbePlayer<frmTestVLC>();
    if (probe == Probe::ModuleMissing) {
        resumeNext([this] { ShowPlayerModuleMissing(); });
        return false;
    }
    if (probe == Probe::PlayerMissing) {
        resumeNext([this] {
            picDiskVLCSetup->show();
            picDiskVLCSetup->raise();
        });
        return false;
    }
    // Here Media Player windows are closed first, the reverse of PlayWithMediaPlayer's order.
    if (!ClosePlayerWindows(PlayersOrder::MediaPlayerFirst))
        return false;
    try {
        const QPointer<frmVLCPlayer> player = showFresh<frmVLCPlayer>(this);
        if (!stillOpen(player))
            return false;
        // The address goes straight to ToPlay, without the stop, close and wait steps the Media
        // Player start needs.
        player->ToPlay(lblmovie->Caption());
        // The watermark is centred on this player and raised above it. imgDisk_Click shows and
        // raises it once more after a successful start.
        CentreWatermarkOn(player);
        frmWater* water = Forms::use<frmWater>();
        water->Show();
        water->raise();
        player->Timer1->setEnabled(true);
        return true;
    } catch (...) {
        errorRoad(std::current_exception(), QStringLiteral("rivadi"));
        return false;
    }
}
