/*
 * Fake player controls record each request in calls and can be made to fail their rate; the
 * factory hands them out or refuses as the test sets it. Playback tests stand on a scene that
 * signs a student in, loads the main window and unloads every window when it goes.
 */
#include "FakePlayers.h"

#include "TestSupport.h"

#include "mainwindow/frmMain.h"
#include "platform/BuildSettings.h"
#include "platform/Forms.h"
#include "platform/VbError.h"
#include "startup/Module1.h"

#include <QCoreApplication>

namespace {
VbError playerTrouble() {
    return VbError(5, QStringLiteral("播放元件發生錯誤"));
}
VbError cannotCreate() {
    return VbError(429, QStringLiteral("無法建立播放元件"));
}

// A null parent, or any window whose object name lacks the frmTest prefix, counts as a player
// window.
bool inTestWindow(const QWidget* parent) {
    return parent && parent->objectName().startsWith(QLatin1String("frmTest"));
}
} // namespace

void FakeMediaPlayer::setURL(const QString& u) {
    url = u;
    calls << QStringLiteral("url:") + u;
}

double FakeMediaPlayer::Rate() const {
    if (failRate)
        throw playerTrouble();
    return rate;
}

void FakeMediaPlayer::setRate(double r) {
    if (failRate)
        throw playerTrouble();
    // The stored rate is what accept makes of the request, so a test can have the player settle on
    // another rate; nothing is recorded when failRate throws.
    rate = accept(r);
    calls << QStringLiteral("rate");
}

double FakeVlcPlugin::InputRate() const {
    if (failRate)
        throw playerTrouble();
    return rate;
}

void FakeVlcPlugin::setInputRate(double r) {
    if (failRate)
        throw playerTrouble();
    rate = accept(r);
    calls << QStringLiteral("rate");
}

MediaPlayerControl* FakePlayerFactory::createMediaPlayer(QWidget* parent) {
    // The counters rise only for controls actually made.
    if (mediaPlayerMissing || (failInWindows && !inTestWindow(parent)))
        throw cannotCreate();
    ++mediaPlayersMade;
    return new FakeMediaPlayer(parent);
}

VlcPluginControl* FakePlayerFactory::createVlcPlugin(QWidget* parent) {
    if (vlcMissing || (failInWindows && !inTestWindow(parent)))
        throw cannotCreate();
    ++vlcPluginsMade;
    return new FakeVlcPlugin(parent);
}

void unloadAllForms() {
    // The loop walks this list, taken before any unload; the posted deferred deletes are then run
    // so those windows are destroyed before the next test.
    const QList<Form*> forms = Forms::loaded();
    for (Form* f : forms)
        f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

PlaybackScene::PlaybackScene() {
    Module1::StudentNo = QStringLiteral("123456");
    Module1::StudentName = QStringLiteral("王小明");
    main = new frmMain();
    main->Load();
}

PlaybackScene::~PlaybackScene() {
    unloadAllForms();
}

void setUpPlaybackTests() {
    Forms::setOnLastUnloaded({});
    buildSettings() = defaultBuildSettings();
    SettingsStore::install(std::make_shared<MemorySettings>());
}
