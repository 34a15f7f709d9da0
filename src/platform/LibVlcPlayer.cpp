#include "platform/LibVlcPlayer.h"

#include "platform/PlayerModule.h"
#include "platform/VbError.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QResizeEvent>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vlc/vlc.h>

// The functions of libvlc that the player uses, looked up in the library at run time.
struct LibVlcApi {
    void* handle = nullptr;
    decltype(&::libvlc_new) new_ = nullptr;
    decltype(&::libvlc_release) release = nullptr;
    decltype(&::libvlc_log_set) log_set = nullptr;
    decltype(&::libvlc_log_unset) log_unset = nullptr;
    decltype(&::libvlc_media_new_location) media_new_location = nullptr;
    decltype(&::libvlc_media_release) media_release = nullptr;
    decltype(&::libvlc_media_player_new) player_new = nullptr;
    decltype(&::libvlc_media_player_release) player_release = nullptr;
    decltype(&::libvlc_media_player_set_media) player_set_media = nullptr;
    decltype(&::libvlc_media_player_play) player_play = nullptr;
    decltype(&::libvlc_media_player_stop) player_stop = nullptr;
    decltype(&::libvlc_media_player_get_rate) player_get_rate = nullptr;
    decltype(&::libvlc_media_player_set_rate) player_set_rate = nullptr;
    decltype(&::libvlc_media_player_get_length) player_get_length = nullptr;
    decltype(&::libvlc_media_player_set_xwindow) player_set_xwindow = nullptr;
    decltype(&::libvlc_media_player_event_manager) player_event_manager = nullptr;
    decltype(&::libvlc_event_attach) event_attach = nullptr;
    decltype(&::libvlc_event_detach) event_detach = nullptr;
    decltype(&::libvlc_video_set_mouse_input) video_set_mouse_input = nullptr;
    decltype(&::libvlc_video_set_key_input) video_set_key_input = nullptr;
    decltype(&::libvlc_set_fullscreen) set_fullscreen = nullptr;
};

namespace {
constexpr int kEvents[] = {libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerTimeChanged};

template <class F> bool resolve(void* handle, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(handle, name));
    return fn != nullptr;
}

std::shared_ptr<const LibVlcApi> loadApi(const QString& library) {
    auto api = std::make_shared<LibVlcApi>();
    api->handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!api->handle)
        return nullptr;
    void* h = api->handle;
    const bool ok = resolve(h, "libvlc_new", api->new_) && resolve(h, "libvlc_release", api->release) &&
                    resolve(h, "libvlc_log_set", api->log_set) && resolve(h, "libvlc_log_unset", api->log_unset) &&
                    resolve(h, "libvlc_media_new_location", api->media_new_location) &&
                    resolve(h, "libvlc_media_release", api->media_release) &&
                    resolve(h, "libvlc_media_player_new", api->player_new) &&
                    resolve(h, "libvlc_media_player_release", api->player_release) &&
                    resolve(h, "libvlc_media_player_set_media", api->player_set_media) &&
                    resolve(h, "libvlc_media_player_play", api->player_play) &&
                    resolve(h, "libvlc_media_player_stop", api->player_stop) &&
                    resolve(h, "libvlc_media_player_get_rate", api->player_get_rate) &&
                    resolve(h, "libvlc_media_player_set_rate", api->player_set_rate) &&
                    resolve(h, "libvlc_media_player_get_length", api->player_get_length) &&
                    resolve(h, "libvlc_media_player_set_xwindow", api->player_set_xwindow) &&
                    resolve(h, "libvlc_media_player_event_manager", api->player_event_manager) &&
                    resolve(h, "libvlc_event_attach", api->event_attach) &&
                    resolve(h, "libvlc_event_detach", api->event_detach) &&
                    resolve(h, "libvlc_video_set_mouse_input", api->video_set_mouse_input) &&
                    resolve(h, "libvlc_video_set_key_input", api->video_set_key_input) &&
                    resolve(h, "libvlc_set_fullscreen", api->set_fullscreen);
    // A library once loaded stays loaded: libvlc does not come apart cleanly inside a running process.
    return ok ? api : nullptr;
}

// The library by its name, loaded once. A library that is missing is looked for again at the next
// call: the student may have installed it meanwhile.
std::shared_ptr<const LibVlcApi> api() {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const LibVlcApi>> loaded;
    QMutexLocker lock(&mutex);
    const QString name = vlcSettings().library;
    auto it = loaded.find(name);
    if (it != loaded.end())
        return it.value();
    auto api = loadApi(name);
    if (api)
        loaded.insert(name, api);
    return api;
}

VbError playerFailed() {
    return VbError(5, QStringLiteral("VLC 播放元件無法執行這個動作"));
}

// Outputs that draw into no window.
bool windowless(const QString& videoOutput) {
    return videoOutput == QLatin1String("dummy");
}

// The native window that libvlc draws into; the control's own widgets stay Qt's.
class VideoSurface : public QWidget {
public:
    explicit VideoSurface(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("videoSurface"));
        setAutoFillBackground(true);
        setPalette(QPalette(Qt::black));
        // The control around it becomes a native window too, so that the window's own native
        // buttons can lie over the video.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            setAttribute(Qt::WA_NativeWindow);
        // Mouse presses go to the window beneath, as the player's own window lets them through.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};
} // namespace

// libvlc calls these on threads of its own.
struct LibVlcCallbacks {
    static void onEvent(const libvlc_event_t* event, void* opaque);
    static void onLog(void* opaque, int level, const libvlc_log_t* ctx, const char* fmt, va_list args);
};

VlcSettings& vlcSettings() {
    static VlcSettings settings;
    return settings;
}

bool libVlcAvailable() {
    return api() != nullptr;
}

QStringList LibVlcPlayer::instanceOptions() {
    // --no-xlib keeps libvlc off Xlib, which leaves it the plain X11 output: half the processor
    // time of the OpenGL one.
    QStringList options{QStringLiteral("--no-xlib"), QStringLiteral("--no-video-title-show"),
                        QStringLiteral("--no-snapshot-preview"), QStringLiteral("--no-stats")};
    if (!vlcSettings().videoOutput.isEmpty())
        options << QStringLiteral("--vout=") + vlcSettings().videoOutput;
    if (!vlcSettings().audioOutput.isEmpty())
        options << QStringLiteral("--aout=") + vlcSettings().audioOutput;
    return options;
}

LibVlcPlayer::LibVlcPlayer(QWidget* parent) : VlcPluginControl(parent), api_(api()) {
    if (!api_)
        throw VlcPlayerCannotBeCreated();
    const QStringList options = instanceOptions();
    QList<QByteArray> bytes;
    std::vector<const char*> argv;
    for (const QString& o : options)
        bytes << o.toUtf8();
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    instance_ = api_->new_(static_cast<int>(argv.size()), argv.data());
    if (!instance_)
        throw VlcPlayerCannotBeCreated();
    api_->log_set(instance_, &LibVlcCallbacks::onLog, this);
    player_ = api_->player_new(instance_);
    if (!player_) {
        api_->log_unset(instance_);
        api_->release(instance_);
        throw VlcPlayerCannotBeCreated();
    }
    api_->video_set_mouse_input(player_, 0);
    api_->video_set_key_input(player_, 0);
    libvlc_event_manager_t* events = api_->player_event_manager(player_);
    for (int type : kEvents)
        api_->event_attach(events, type, &LibVlcCallbacks::onEvent, this);

    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));
    surface_ = new VideoSurface(this);
}

LibVlcPlayer::~LibVlcPlayer() {
    // Detaching waits for a callback that is running, so none can touch this object afterwards;
    // the events already queued go with the object.
    libvlc_event_manager_t* events = api_->player_event_manager(player_);
    for (int type : kEvents)
        api_->event_detach(events, type, &LibVlcCallbacks::onEvent, this);
    api_->log_unset(instance_);
    api_->player_stop(player_);
    api_->player_release(player_);
    api_->release(instance_);
    PlayerComponents::ReleaseFreedMemory();
}

void LibVlcCallbacks::onEvent(const libvlc_event_t* event, void* opaque) {
    auto* self = static_cast<LibVlcPlayer*>(opaque);
    if (event->type == libvlc_MediaPlayerEncounteredError) {
        self->raiseError();
    } else if (event->type == libvlc_MediaPlayerTimeChanged) {
        const libvlc_time_t t = event->u.media_player_time_changed.new_time;
        const int ms = static_cast<int>(std::clamp<libvlc_time_t>(t, INT_MIN, INT_MAX));
        QMetaObject::invokeMethod(
            self, [self, ms] { emit self->MediaPlayerTimeChanged(ms); }, Qt::QueuedConnection);
    }
}

void LibVlcCallbacks::onLog(void* opaque, int level, const libvlc_log_t*, const char* fmt, va_list args) {
    if (level < LIBVLC_ERROR)
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, args);
    // libvlc plays on without a picture when no video output can be made; the student must hear of it.
    if (std::strstr(text, "video output creation failed"))
        static_cast<LibVlcPlayer*>(opaque)->raiseError();
}

void LibVlcPlayer::raiseError() {
    if (errorRaised_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this, [this] { emit MediaPlayerEncounteredError(); }, Qt::QueuedConnection);
}

void LibVlcPlayer::setFullscreenEnabled(bool on) {
    if (!on)
        api_->set_fullscreen(player_, 0);
}

void LibVlcPlayer::PlaylistAdd(const QString& mrl) {
    mrl_ = mrl;
    hasItem_ = true;
}

void LibVlcPlayer::PlaylistPlay() {
    if (!hasItem_)
        return;
    errorRaised_ = false;
    // Only a stream on the network is opened; libvlc would open a file or a device as well, and it
    // reports nothing for an empty address, and nothing when there is no window to draw in.
    if (!PlayerComponents::IsNetworkStream(mrl_)) {
        raiseError();
        return;
    }
    if (!windowless(vlcSettings().videoOutput)) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            raiseError();
            return;
        }
        api_->player_set_xwindow(player_, static_cast<uint32_t>(surface_->winId()));
    }
    libvlc_media_t* media = api_->media_new_location(instance_, mrl_.toUtf8().constData());
    if (!media) {
        raiseError();
        return;
    }
    api_->player_set_media(player_, media);
    api_->media_release(media);
    if (api_->player_play(player_) != 0)
        raiseError();
}

void LibVlcPlayer::PlaylistStop() {
    api_->player_stop(player_);
}

double LibVlcPlayer::InputRate() const {
    // libvlc keeps the rate in single precision and passes it through a quotient, so a rate set to
    // 0.1 comes back as 0.09999992698431015; six significant digits, all that survives the trip,
    // give the decimal that was set.
    const double rate = api_->player_get_rate(player_);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, rate, std::chars_format::general, 6);
    double value = rate;
    std::from_chars(text, written.ptr, value);
    return value;
}

void LibVlcPlayer::setInputRate(double rate) {
    if (api_->player_set_rate(player_, static_cast<float>(rate)) != 0)
        throw playerFailed();
}

double LibVlcPlayer::InputLength() const {
    return static_cast<double>(api_->player_get_length(player_));
}

void LibVlcPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_->setGeometry(rect());
}
