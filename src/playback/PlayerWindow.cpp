#include "playback/PlayerWindow.h"

#include "platform/ResumeNext.h"
#include "platform/ServerFill.h"
#include "playback/frmWater.h"

#include <QLocale>
#include <QScreen>
#include <cmath>

QString RateText(double rate) {
    QString text = QString::number(rate, 'f', 1);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text + QLatin1Char('x');
}

int RateTenths(double rate) {
    return static_cast<int>(std::lround(rate * 10));
}

void CentreWatermarkOn(const Form* window) {
    frmWater* water = Forms::use<frmWater>();
    // Single precision, as the layout computes it.
    const float left = (static_cast<float>(window->Width()) - static_cast<float>(water->Width())) / 2 +
                       static_cast<float>(window->Left());
    const float top = (static_cast<float>(window->Height()) - static_cast<float>(water->Height())) / 2 +
                      static_cast<float>(window->Top());
    water->setLeft(left);
    water->setTop(top);
}

PlayerWindow::PlayerWindow(const QString& name, double designWidth, double designHeight) : Form(name) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Move(0, 0, designWidth, designHeight);
    // Given the screen's free area before it is first shown, the window is mapped, laid out and
    // drawn once, at the size the desktop gives it, and so is the video in it: mapped at its design
    // size, it was drawn twice and the video's output followed the resize while it started.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    cmdSpeedUp = placed(new CommandButton(this, QStringLiteral("cmdSpeedUp"), QStringLiteral("加速")), 0, 0, 975, 400);
    cmdSpeedDown =
        placed(new CommandButton(this, QStringLiteral("cmdSpeedDown"), QStringLiteral("減速")), 1080, 0, 975, 400);
    txtRate = placed(new TextBox(this, QStringLiteral("txtRate")), 2160, 0, 735, 375);
    txtRate->setText(QStringLiteral("1.0x"));
    txtRate->setReadOnly(true);
    QPalette rate = txtRate->palette();
    rate.setColor(QPalette::Base, Qt::black);
    rate.setColor(QPalette::Text, Qt::white);
    txtRate->setPalette(rate);
    cmdSMSClose = placed(new CommandButton(this, QStringLiteral("cmdSMSClose")), 0, 0, 520, 490);
    // The close sign: a white cross on a red square, 28 x 28 pixels.
    cmdSMSClose->setIcon(QIcon(QStringLiteral(":/pictures/cmdSMSClose.png")));
    cmdSMSClose->setIconSize(QSize(28, 28));
    Timer1 = new Timer(this, QStringLiteral("Timer1"), 3000, false);
    Forms::onEvent(Timer1, &Timer::Tick, this, &PlayerWindow::Timer1_Timer);
}

void PlayerWindow::Timer1_Timer() {
    resumeNext([] { Forms::use<frmWater>(); });
    // Whatever the desktop did to it since the last tick is taken back.
    resumeNext([] { Forms::use<frmWater>()->Restore(); });
    resumeNext([] { Forms::use<frmWater>()->ZOrder(0); });
    resumeNext([this] { CentreWatermarkOn(this); });
}

void PlayerWindow::moveEvent(QMoveEvent* event) {
    Form::moveEvent(event);
    KeepWatermarkCentred();
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    if (background_)
        background_->setGeometry(rect());
    KeepWatermarkCentred();
}

void PlayerWindow::KeepWatermarkCentred() {
    // The window gets its maximised size from the desktop some time after it is shown; the
    // watermark follows it then, and wherever the window goes later.
    if (IsLoaded() && Forms::find<frmWater>())
        resumeNext([this] { CentreWatermarkOn(this); });
}

void PlayerWindow::ReportPlaybackError() {
    // A report that comes after the window has closed finds nobody to tell.
    if (!IsLoaded())
        return;
    resumeNext([] { Forms::unload<frmWater>(); });
    resumeNext([this] {
        emit PlaybackError(QStringLiteral("播放發生錯誤"), QStringLiteral("請改用其他播放器播放"), QString());
    });
    resumeNext([this] { Unload(); });
}

void PlayerWindow::PlaceCloseButton() {
    cmdSMSClose->setLeft(Width() - cmdSMSClose->Width() - 200);
}

void PlayerWindow::KeepTopRowOverVideo() {
    // A video drawn into a native window of the desktop covers whatever is painted beneath it.
    if (!onX11())
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSpeedUp, cmdSpeedDown, txtRate, cmdSMSClose}) {
        w->setAttribute(Qt::WA_NativeWindow);
        w->raise();
    }
}

void PlayerWindow::LeaveBackgroundToTheServer() {
    if (background_ || !onX11())
        return;
    // A control that Qt draws into the window itself would lie hidden under the background's window.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* c : controls)
        if (!c->isWindow() && !c->testAttribute(Qt::WA_NativeWindow))
            return;
    // At the window's first showing Qt painted the whole window's background at the size of the
    // screen before the video could start; the X server fills it as it maps the window.
    background_ = new ServerFilledWindow(this, palette().color(QPalette::Window));
    background_->setAttribute(Qt::WA_TransparentForMouseEvents);
    background_->setGeometry(rect());
    background_->lower();
    background_->show();
}
