#pragma once

#include "platform/VlcPluginControl.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdarg>
#include <memory>

// How the libvlc player is made. The library is loaded at run time, so that a computer without it
// starts normally and only the VLC player is missing.
struct VlcSettings {
    QString library = QStringLiteral("libvlc.so.5");
    // libvlc's video and audio output modules; empty lets libvlc choose. Tests choose "dummy".
    QString videoOutput;
    QString audioOutput;
};
VlcSettings& vlcSettings();

// Whether the library of vlcSettings() can be loaded and has every function the player needs.
bool libVlcAvailable();

struct LibVlcApi;
struct LibVlcInstance;

// The VLC player control on libvlc 3: one libvlc instance and media player per control, its video
// drawn into a native child window. libvlc raises its events on threads of its own; the control
// hands them to the user-interface thread, and stops listening before it is destroyed.
class LibVlcPlayer : public VlcPluginControl {
    Q_OBJECT
public:
    // Raises VbError when libvlc cannot be loaded or started.
    explicit LibVlcPlayer(QWidget* parent);
    ~LibVlcPlayer() override;

    void setFullscreenEnabled(bool on) override;
    void PlaylistAdd(const QString& mrl) override;
    void PlaylistPlay() override;
    void PlaylistStop() override;
    double InputRate() const override;
    void setInputRate(double rate) override;
    double InputLength() const override;

    // The libvlc options this control was started with.
    static QStringList instanceOptions();
    // Makes the libvlc instance of the present settings on a worker thread, once for the process, so
    // that the first control does not wait for its plugins to load. Nothing when libvlc cannot start.
    static void prepare();

    // Under X the control's window is filled black by the X server, not painted by Qt.
    QPaintEngine* paintEngine() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend struct LibVlcCallbacks;
    // Queues the error event for the user-interface thread, once for each start of play.
    void raiseError();

    std::shared_ptr<const LibVlcApi> api_;
    LibVlcInstance* shared_ = nullptr;
    struct libvlc_instance_t* instance_ = nullptr;
    struct libvlc_media_player_t* player_ = nullptr;
    QWidget* surface_ = nullptr;
    QString mrl_;
    bool hasItem_ = false;
    std::atomic<bool> errorRaised_{false};
};
