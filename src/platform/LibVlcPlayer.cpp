#include "platform/LibVlcPlayer.h"

#include "platform/PlayerModule.h"
#include "platform/ServerFill.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QResizeEvent>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <link.h>
#include <string>
#include <unistd.h>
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

// libvlc's core, which finds its plugins in the folder "vlc/plugins" beside its own file.
constexpr char kCoreName[] = "libvlccore.so.9";

// Plugin folders taken whole: what demuxes, decodes, filters and shows a stream. Left out are the
// folders of modules that read or write this computer's files and devices or talk to the desktop:
// interfaces, services discovery, scripts, logs, stream output, key stores and meta data readers.
constexpr const char* kWholeFolders[] = {
    "audio_filter",  "audio_mixer",   "audio_output", "codec", "demux",        "misc",         "packetizer",  "spu",
    "stream_filter", "text_renderer", "vaapi",        "vdpau", "video_chroma", "video_filter", "video_output"};
// The only access modules: streams on the network, by http, https, rtsp and mms. Every address
// libvlc opens goes through an access module of its scheme, the first one as well as those that an
// answer redirects it to or a playlist or manifest in a stream names; with no module for files,
// folders, devices or anything else, those addresses cannot be opened.
constexpr const char* kAccessModules[] = {"libhttp_plugin.so", "libhttps_plugin.so", "libaccess_mms_plugin.so",
                                          "libaccess_realrtsp_plugin.so"};

// The file a loaded library came from.
QString loadedFile(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return QString();
    return QFileInfo(QFile::decodeName(map->l_name)).canonicalFilePath();
}

// The system's libvlc core, found as the loader finds it; empty when it is not installed.
QString systemCore() {
    void* probe = dlopen(kCoreName, RTLD_LAZY | RTLD_LOCAL);
    if (!probe)
        return QString();
    const QString file = loadedFile(probe);
    dlclose(probe);
    return file;
}

// Links every plugin of the system's folder `from` that `keep` accepts into `to`.
bool linkPlugins(const QString& from, const QString& to, const std::function<bool(const QString&)>& keep) {
    if (!QDir().mkpath(to))
        return false;
    const QStringList files = QDir(from).entryList({QStringLiteral("*.so")}, QDir::Files);
    for (const QString& name : files)
        if (keep(name) && !QFile::link(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

// A folder of the user's cache that holds a copy of the core (a hard link where the file system
// allows one) and, in "vlc/plugins", links to the plugins the player may use, with the system's
// plugin cache. Named after the system's core and plugin cache, so that an update of VLC makes a
// fresh one; made under a temporary name and renamed into place, so that two clients starting at
// once both find it whole.
QString restrictedCoreFolder(const QString& core) {
    const QString systemPlugins = QFileInfo(core).absolutePath() + QStringLiteral("/vlc/plugins");
    const QFileInfo coreInfo(core);
    const QFileInfo cacheInfo(systemPlugins + QStringLiteral("/plugins.dat"));
    const QString stamp = QStringLiteral("%1-%2-%3-%4")
                              .arg(coreInfo.size(), 0, 16)
                              .arg(coreInfo.lastModified().toMSecsSinceEpoch(), 0, 16)
                              .arg(cacheInfo.size(), 0, 16)
                              .arg(cacheInfo.lastModified().toMSecsSinceEpoch(), 0, 16);
    const QString parent =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/kestrova");
    const QString folder = parent + QStringLiteral("/libvlc-") + stamp;
    if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(kCoreName)))
        return folder;
    if (!QDir().mkpath(parent))
        return QString();
    QTemporaryDir building(parent + QStringLiteral("/.libvlc-XXXXXX"));
    if (!building.isValid())
        return QString();
    const QString made = building.path();
    const QString copy = made + QLatin1Char('/') + QLatin1String(kCoreName);
    if (::link(QFile::encodeName(core).constData(), QFile::encodeName(copy).constData()) != 0 &&
        !QFile::copy(core, copy))
        return QString();
    const QString plugins = made + QStringLiteral("/vlc/plugins");
    for (const char* name : kWholeFolders) {
        const QString sub = QLatin1String(name);
        if (QFileInfo(systemPlugins + QLatin1Char('/') + sub).isDir() &&
            !linkPlugins(systemPlugins + QLatin1Char('/') + sub, plugins + QLatin1Char('/') + sub,
                         [](const QString&) { return true; }))
            return QString();
    }
    if (!linkPlugins(systemPlugins + QStringLiteral("/access"), plugins + QStringLiteral("/access"),
                     [](const QString& name) { return std::ranges::count(kAccessModules, name.toStdString()) > 0; }))
        return QString();
    if (cacheInfo.exists() && !QFile::link(cacheInfo.absoluteFilePath(), plugins + QStringLiteral("/plugins.dat")))
        return QString();
    if (::rename(QFile::encodeName(made).constData(), QFile::encodeName(folder).constData()) == 0)
        building.setAutoRemove(false);
    // Another client may have put its folder in place first; it is the same.
    return QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(kCoreName)) ? folder : QString();
}

// Loads the core from the restricted folder, once for the process, before libvlc itself, which then
// takes this core as its own. Fails when another core is loaded already: its plugins would be all
// of the system's.
// The file of the restricted core once it is loaded; empty before.
QString& restrictedCoreFile() {
    static QString file;
    return file;
}

bool restrictedCoreLoaded() {
    if (!restrictedCoreFile().isEmpty())
        return true;
    if (void* other = dlopen(kCoreName, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD)) {
        dlclose(other);
        qWarning("kestrova: libvlc's core was loaded with all its plugins; VLC stays off");
        return false;
    }
    const QString core = systemCore();
    if (core.isEmpty())
        return false;
    const QString folder = restrictedCoreFolder(core);
    if (folder.isEmpty()) {
        qWarning("kestrova: cannot make the folder of VLC's plugins for network streams");
        return false;
    }
    const QByteArray copy = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kCoreName));
    void* loaded = dlopen(copy.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded) {
        qWarning("kestrova: cannot load %s: %s", copy.constData(), dlerror());
        return false;
    }
    // Loaded for the rest of the process, as libvlc itself.
    restrictedCoreFile() = loadedFile(loaded);
    return true;
}

std::shared_ptr<const LibVlcApi> loadApi(const QString& library) {
    if (!restrictedCoreLoaded())
        return nullptr;
    auto api = std::make_shared<LibVlcApi>();
    api->handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!api->handle)
        return nullptr;
    // A libvlc whose core is another than the restricted one would use all of the system's plugins.
    void* core = dlopen(kCoreName, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    const bool restricted = core && loadedFile(core) == restrictedCoreFile();
    if (core)
        dlclose(core);
    if (!restricted) {
        qWarning("kestrova: %s does not use the restricted core; VLC stays off", qPrintable(library));
        return nullptr;
    }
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
std::shared_ptr<const LibVlcApi> api(const QString& name) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const LibVlcApi>> loaded;
    QMutexLocker lock(&mutex);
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

// The native window that libvlc draws into, which the X server fills black wherever the video does
// not cover it; the control's own widgets stay Qt's.
class VideoSurface : public ServerFilledWindow {
public:
    explicit VideoSurface(QWidget* parent) : ServerFilledWindow(parent, Qt::black) {
        setObjectName(QStringLiteral("videoSurface"));
        // Mouse presses go to the window beneath, as the player's own window lets them through.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};
} // namespace

// One libvlc instance for each set of options, made at the first control that needs it and kept
// for the process: making one loads and scans the plugins (tens of milliseconds), which the controls
// made after it, the start's probe and the window's own player, then do not pay again. Its log
// reaches every control that lives on it.
struct LibVlcInstance {
    libvlc_instance_t* instance = nullptr;
    QMutex mutex;
    QSet<LibVlcPlayer*> players;
};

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
    return api(vlcSettings().library) != nullptr;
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

namespace {
// The instances made so far, each with the library it came from. They live as long as the
// application: its end releases them, once every player has gone with its window.
struct SharedInstances {
    QMutex mutex;
    QHash<QString, std::pair<std::shared_ptr<const LibVlcApi>, LibVlcInstance*>> made;
};
SharedInstances& sharedInstances() {
    static SharedInstances instances;
    return instances;
}
void releaseSharedInstances() {
    SharedInstances& shared = sharedInstances();
    QMutexLocker lock(&shared.mutex);
    for (const auto& [api, made] : std::as_const(shared.made)) {
        api->release(made->instance);
        delete made;
    }
    shared.made.clear();
}

// The instance of the library for the options, made when first asked for; nullptr when libvlc
// cannot start.
LibVlcInstance* sharedInstance(const std::shared_ptr<const LibVlcApi>& api, const QStringList& options) {
    SharedInstances& instances = sharedInstances();
    QMutexLocker lock(&instances.mutex);
    const QString key = QString::number(reinterpret_cast<quintptr>(api.get())) + options.join(QLatin1Char('\n'));
    if (const auto found = instances.made.constFind(key); found != instances.made.constEnd())
        return found->second;
    QList<QByteArray> bytes;
    std::vector<const char*> argv;
    for (const QString& o : options)
        bytes << o.toUtf8();
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    libvlc_instance_t* instance = api->new_(static_cast<int>(argv.size()), argv.data());
    if (!instance)
        return nullptr;
    auto* shared = new LibVlcInstance;
    shared->instance = instance;
    api->log_set(instance, &LibVlcCallbacks::onLog, shared);
    if (instances.made.isEmpty())
        qAddPostRoutine(releaseSharedInstances);
    instances.made.insert(key, {api, shared});
    return shared;
}
} // namespace

void LibVlcPlayer::prepare() {
    static std::atomic_flag started;
    if (started.test_and_set())
        return;
    // The settings are read here, on the user-interface thread, which alone changes them.
    QThreadPool::globalInstance()->start([library = vlcSettings().library, options = instanceOptions()] {
        if (const auto loaded = api(library))
            sharedInstance(loaded, options);
    });
}

LibVlcPlayer::LibVlcPlayer(QWidget* parent) : VlcPluginControl(parent), api_(api(vlcSettings().library)) {
    if (!api_)
        throw VlcPlayerCannotBeCreated();
    shared_ = sharedInstance(api_, instanceOptions());
    if (!shared_)
        throw VlcPlayerCannotBeCreated();
    instance_ = shared_->instance;
    player_ = api_->player_new(instance_);
    if (!player_)
        throw VlcPlayerCannotBeCreated();
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->players.insert(this);
    }
    api_->video_set_mouse_input(player_, 0);
    api_->video_set_key_input(player_, 0);
    libvlc_event_manager_t* events = api_->player_event_manager(player_);
    for (int type : kEvents)
        api_->event_attach(events, type, &LibVlcCallbacks::onEvent, this);

    fillWithOneColour(this, Qt::black);
    surface_ = new VideoSurface(this);
}

LibVlcPlayer::~LibVlcPlayer() {
    // Detaching waits for a callback that is running, so none can touch this object afterwards;
    // the events already queued go with the object.
    libvlc_event_manager_t* events = api_->player_event_manager(player_);
    for (int type : kEvents)
        api_->event_detach(events, type, &LibVlcCallbacks::onEvent, this);
    {
        // A log message being handled holds the lock: none reaches this control afterwards.
        QMutexLocker lock(&shared_->mutex);
        shared_->players.remove(this);
    }
    api_->player_stop(player_);
    api_->player_release(player_);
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
    if (!std::strstr(text, "video output creation failed"))
        return;
    auto* shared = static_cast<LibVlcInstance*>(opaque);
    QMutexLocker lock(&shared->mutex);
    for (LibVlcPlayer* player : std::as_const(shared->players))
        player->raiseError();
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
    const QString address = PlayerComponents::StreamAddress(mrl_);
    if (!PlayerComponents::IsNetworkStream(address)) {
        raiseError();
        return;
    }
    if (!windowless(vlcSettings().videoOutput)) {
        if (!onX11()) {
            raiseError();
            return;
        }
        api_->player_set_xwindow(player_, static_cast<uint32_t>(surface_->winId()));
    }
    libvlc_media_t* media = api_->media_new_location(instance_, address.toUtf8().constData());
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

QPaintEngine* LibVlcPlayer::paintEngine() const {
    return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : VlcPluginControl::paintEngine();
}

bool LibVlcPlayer::event(QEvent* event) {
    fillOnTheServer(this, event, Qt::black);
    return VlcPluginControl::event(event);
}

void LibVlcPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    surface_->setGeometry(rect());
}
