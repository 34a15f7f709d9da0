#pragma once

#include "platform/MediaPlayerControl.h"
#include "platform/PlayerComponents.h"
#include "platform/VlcPluginControl.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

// Player controls that record what the window asks of them and raise their events when the test
// says so. The rate that a fake reports after a change goes through accept (as it came, by default),
// and failRate makes every rate operation raise, as a player in trouble does.

class FakeMediaPlayer : public MediaPlayerControl {
    Q_OBJECT
public:
    explicit FakeMediaPlayer(QWidget* parent) : MediaPlayerControl(parent) {}
    QString URL() const override { return url; }
    void setURL(const QString& u) override;
    void Play() override { calls << QStringLiteral("play"); }
    void Pause() override { calls << QStringLiteral("pause"); }
    void Stop() override { calls << QStringLiteral("stop"); }
    void Close() override { calls << QStringLiteral("close"); }
    double Rate() const override;
    void setRate(double r) override;
    bool FullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override { fullScreen = on; }

    QStringList calls;
    QString url;
    double rate = 1.0;
    bool fullScreen = false;
    bool failRate = false;
    std::function<double(double)> accept = [](double r) { return r; };
};

class FakeVlcPlugin : public VlcPluginControl {
    Q_OBJECT
public:
    explicit FakeVlcPlugin(QWidget* parent) : VlcPluginControl(parent) {}
    void setFullscreenEnabled(bool on) override { fullscreenEnabled = on; }
    void PlaylistAdd(const QString& mrl) override { calls << QStringLiteral("add:") + mrl; }
    void PlaylistPlay() override { calls << QStringLiteral("play"); }
    void PlaylistStop() override { calls << QStringLiteral("stop"); }
    double InputRate() const override;
    void setInputRate(double r) override;
    double InputLength() const override { return length; }

    QStringList calls;
    bool fullscreenEnabled = true;
    double rate = 1.0;
    double length = 0;
    bool failRate = false;
    std::function<double(double)> accept = [](double r) { return r; };
};

// Makes fake controls, or fails as a computer without the player does. missing makes every
// creation raise (the probe's and the window's alike); failInWindows lets the probes' test windows
// have their control and fails the player windows'. The counts tell how many were made.
class FakePlayerFactory : public PlayerFactory {
public:
    MediaPlayerControl* createMediaPlayer(QWidget* parent) override;
    VlcPluginControl* createVlcPlugin(QWidget* parent) override;

    bool mediaPlayerMissing = false;
    bool vlcMissing = false;
    bool failInWindows = false;
    int mediaPlayersMade = 0;
    int vlcPluginsMade = 0;
};

// Installs a fake factory for the life of the guard.
class FakePlayersGuard {
public:
    FakePlayersGuard() : factory_(std::make_shared<FakePlayerFactory>()) { PlayerComponents::install(factory_); }
    ~FakePlayersGuard() { PlayerComponents::install(nullptr); }
    FakePlayerFactory* operator->() const { return factory_.get(); }

private:
    std::shared_ptr<FakePlayerFactory> factory_;
};

// Unloads every window that is loaded and destroys the ones waiting to go.
void unloadAllForms();

class frmMain;

// What a playback test stands on: fake players, a student signed in and the main window loaded.
// Going, it unloads every window. Before the first: setUpPlaybackTests().
class PlaybackScene {
public:
    PlaybackScene();
    ~PlaybackScene();
    FakePlayersGuard players;
    frmMain* main = nullptr;
};

// No end of the run when the last window goes, the test build's settings, settings in memory.
void setUpPlaybackTests();
