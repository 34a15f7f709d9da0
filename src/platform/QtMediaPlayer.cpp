#include "platform/QtMediaPlayer.h"

#include "platform/PlayerModule.h"
#include "platform/VbError.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QThreadPool>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <atomic>
#include <dlfcn.h>
#include <future>

namespace {
// "m:ss", or "h:mm:ss" from an hour on.
QString playTime(qint64 ms) {
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (s < 3600)
        return QString::number(s / 60) + QLatin1Char(':') + two(s % 60);
    return QString::number(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}

int heldButtons(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton)
        code |= MouseButton::vbLeftButton;
    if (b & Qt::RightButton)
        code |= MouseButton::vbRightButton;
    if (b & Qt::MiddleButton)
        code |= MouseButton::vbMiddleButton;
    return code;
}

int shiftState(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

QToolButton* toolButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

// The video painted into the control itself, for a desktop that does not draw with OpenGL. There
// Qt's own video widget paints the frames the same way, but through a window of its own whose
// picture, the size of the video, the library keeps when the widget goes: about 7 MB a viewing
// of a maximised window. Nothing of this area outlives it.
class VideoArea : public QWidget {
public:
    explicit VideoArea(QWidget* parent, QMediaPlayer* player) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* sink = new QVideoSink(this);
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            frame_ = frame;
            update();
        });
        player->setVideoSink(sink);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!frame_.isValid()) {
            p.fillRect(rect(), Qt::black);
            return;
        }
        QVideoFrame::PaintOptions options;
        options.backgroundColor = Qt::black;
        options.aspectRatioMode = Qt::KeepAspectRatio;
        frame_.paint(&p, rect(), options);
    }

private:
    QVideoFrame frame_;
};

// Whether the desktop draws with OpenGL, where Qt's video widget draws the frames on the graphics
// card and keeps nothing. Finding out loads the desktop's OpenGL driver, the larger part of the
// first player's making: it is done once a process, on a thread of its own begun by the first call,
// while the player's own start goes on here; the answer waits for it. A desktop whose OpenGL cannot
// be used from another thread is asked on this one, when the answer is needed.
const std::shared_future<bool>& openglAnswer() {
    static const std::shared_future<bool> answer =
        std::async(QOpenGLContext::supportsThreadedOpenGL() ? std::launch::async : std::launch::deferred, [] {
            QOpenGLContext context;
            return context.create();
        }).share();
    return answer;
}

bool desktopDrawsWithOpenGL() {
    return openglAnswer().get();
}

// Starts GStreamer, on which Qt's media backend plays, when it is there: its own libraries load
// and its plugin registry is read (made, the first time on this computer). The backend's start
// then finds it done, and waits for it when it is under way.
void startGStreamer() {
    void* library = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    using Init = int (*)(int*, char***, void**);
    if (const auto init = reinterpret_cast<Init>(dlsym(library, "gst_init_check")))
        init(nullptr, nullptr, nullptr);
    // The library stays for the process, as the backend keeps it.
}

// The player's video, the size of the area it is shown in.
QWidget* videoOutput(QWidget* parent, QMediaPlayer* player) {
    if (!desktopDrawsWithOpenGL())
        return new VideoArea(parent, player);
    auto* video = new QVideoWidget(parent);
    video->setAspectRatioMode(Qt::KeepAspectRatio);
    player->setVideoOutput(video);
    return video;
}
} // namespace

void QtMediaPlayer::prepare() {
    static std::atomic_flag started;
    if (started.test_and_set() || !qtMediaBackendAvailable())
        return;
    QThreadPool::globalInstance()->start(startGStreamer);
}

bool qtMediaBackendAvailable() {
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir dir(path + QStringLiteral("/multimedia"));
        if (!dir.entryList({QStringLiteral("*mediaplugin.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

QtMediaPlayer::QtMediaPlayer(QWidget* parent) : MediaPlayerControl(parent) {
    if (!qtMediaBackendAvailable())
        throw MediaPlayerCannotBeCreated();
    setObjectName(QStringLiteral("mediaPlayer"));

    static_cast<void>(openglAnswer());
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    audio_->setVolume(0.5f);
    player_->setAudioOutput(audio_);
    video_ = videoOutput(this, player_);
    video_->setObjectName(QStringLiteral("video"));
    video_->installEventFilter(this);
    // Hidden, the area keeps its place: the control shows what lies beneath it, black in the player
    // window, as the video shows before its first picture.
    QSizePolicy keepsItsPlace = video_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    video_->setSizePolicy(keepsItsPlace);
    video_->hide();

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("controls"));
    // The controls keep the desktop's colours over whatever the window around them shows.
    const QColor face(0xF0, 0xF0, 0xF0);
    bar->setPalette(QPalette(face, face));
    bar->setAutoFillBackground(true);
    playPause_ = toolButton(bar, QStringLiteral("playPause"), QStyle::SP_MediaPlay);
    stop_ = toolButton(bar, QStringLiteral("stop"), QStyle::SP_MediaStop);
    seek_ = new QSlider(Qt::Horizontal, bar);
    seek_->setObjectName(QStringLiteral("seek"));
    seek_->setEnabled(false);
    time_ = new QLabel(bar);
    time_->setObjectName(QStringLiteral("time"));
    mute_ = toolButton(bar, QStringLiteral("mute"), QStyle::SP_MediaVolume);
    mute_->setCheckable(true);
    volume_ = new QSlider(Qt::Horizontal, bar);
    volume_->setObjectName(QStringLiteral("volume"));
    volume_->setRange(0, 100);
    volume_->setValue(50);
    volume_->setMaximumWidth(100);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(playPause_);
    row->addWidget(stop_);
    row->addWidget(seek_, 1);
    row->addWidget(time_);
    row->addWidget(mute_);
    row->addWidget(volume_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(video_, 1);
    column->addWidget(bar);

    connect(playPause_, &QToolButton::clicked, this, [this] {
        if (player_->playbackState() == QMediaPlayer::PlayingState)
            player_->pause();
        else
            player_->play();
    });
    connect(stop_, &QToolButton::clicked, player_, &QMediaPlayer::stop);
    connect(seek_, &QSlider::sliderMoved, player_, [this](int ms) { player_->setPosition(ms); });
    connect(mute_, &QToolButton::toggled, this, [this](bool on) {
        audio_->setMuted(on);
        mute_->setIcon(style()->standardIcon(on ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    });
    connect(volume_, &QSlider::valueChanged, this, [this](int v) { audio_->setVolume(v / 100.0f); });
    connect(player_, &QMediaPlayer::positionChanged, this, &QtMediaPlayer::showPosition);
    connect(player_, &QMediaPlayer::durationChanged, this, &QtMediaPlayer::showPosition);
    connect(player_, &QMediaPlayer::seekableChanged, seek_, &QSlider::setEnabled);
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this] {
        showPlayState();
        emit StatusChange();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayerControl::StatusChange);
    // The backend reports one failure as several errors, some of them from inside the call that
    // opened the media: the window hears of it once, when the call has returned.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
        // A closed player has no media left to fail; what comes late belongs to the media closed.
        if (errorRaised_ || player_->source().isEmpty())
            return;
        errorRaised_ = true;
        QMetaObject::invokeMethod(this, &MediaPlayerControl::Error, Qt::QueuedConnection);
    });
    showPosition();
}

QtMediaPlayer::~QtMediaPlayer() {
    // The player goes first, with nothing of the control hearing from it any more: its last
    // signals would reach a window that is being destroyed.
    disconnect(player_, nullptr, this, nullptr);
    delete player_;
    delete video_;
    delete audio_;
    PlayerComponents::ReleaseFreedMemory();
}

void QtMediaPlayer::setURL(const QString& url) {
    url_ = url;
    errorRaised_ = false;
    player_->setSource(QUrl());
    // Only a stream on the network is opened: anything else, the empty address included, fails
    // with nothing opened.
    const QString address = PlayerComponents::StreamAddress(url);
    if (!PlayerComponents::IsNetworkStream(address)) {
        errorRaised_ = true;
        QMetaObject::invokeMethod(this, &MediaPlayerControl::Error, Qt::QueuedConnection);
        return;
    }
    // The address goes to the player as it came: it is never taken for a host name to look up.
    // Setting it opens it afresh, the same address as well.
    player_->setSource(QUrl(address));
    player_->play();
    // The video shows from the first stream on. Its drawing is set up as it first shows (a third
    // of a second of the graphics card's set-up on a software renderer), while the stream opens.
    video_->show();
}

void QtMediaPlayer::Play() {
    player_->play();
}
void QtMediaPlayer::Pause() {
    player_->pause();
}
void QtMediaPlayer::Stop() {
    player_->stop();
}

void QtMediaPlayer::Close() {
    player_->stop();
    url_.clear();
    player_->setSource(QUrl());
}

double QtMediaPlayer::Rate() const {
    return player_->playbackRate();
}
void QtMediaPlayer::setRate(double rate) {
    player_->setPlaybackRate(rate);
}
bool QtMediaPlayer::FullScreen() const {
    return video_->isFullScreen();
}
void QtMediaPlayer::setFullScreen(bool on) {
    // Full screen, the video is a window of its own over the whole screen; back, it is a part of
    // the control again.
    if (on == video_->isFullScreen())
        return;
    video_->setWindowFlag(Qt::Window, on);
    if (on)
        video_->showFullScreen();
    else
        video_->showNormal();
}

bool QtMediaPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == video_ && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPointF at = video_->mapTo(this, e->position().toPoint());
        emit MouseDown(heldButtons(e->buttons()), shiftState(e->modifiers()), Twips::fromPixels(qRound(at.x())),
                       Twips::fromPixels(qRound(at.y())));
    }
    return MediaPlayerControl::eventFilter(watched, event);
}

void QtMediaPlayer::showPosition() {
    const qint64 length = player_->duration();
    const qint64 position = player_->position();
    if (!seek_->isSliderDown()) {
        seek_->setRange(0, static_cast<int>(std::min<qint64>(length, INT_MAX)));
        seek_->setValue(static_cast<int>(std::min<qint64>(position, INT_MAX)));
    }
    time_->setText(playTime(position) + QStringLiteral(" / ") + playTime(length));
}

void QtMediaPlayer::showPlayState() {
    const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
    playPause_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}
