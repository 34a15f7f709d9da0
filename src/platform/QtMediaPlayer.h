#pragma once

#include "platform/MediaPlayerControl.h"

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;

// Whether a Qt Multimedia backend plugin ("*mediaplugin.so" in a "multimedia" folder of the plugin
// paths) is there. Qt 6.4 ends the process when a player is made without one.
bool qtMediaBackendAvailable();

// The media player control on Qt Multimedia: the video with a row of the player's own controls
// below it (play or pause, stop, a seek bar with position and length, mute and volume).
class QtMediaPlayer : public MediaPlayerControl {
    Q_OBJECT
public:
    // Raises VbError when there is no Qt Multimedia backend.
    explicit QtMediaPlayer(QWidget* parent);
    // Starts GStreamer on a worker, once a process, so that the first player made does not wait
    // for it: a player made meanwhile waits for what is under way.
    static void prepare();
    // Releases the player, its video and its sound, and the memory their threads left behind.
    ~QtMediaPlayer() override;

    QString URL() const override { return url_; }
    void setURL(const QString& url) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Close() override;
    double Rate() const override;
    void setRate(double rate) override;
    bool FullScreen() const override;
    void setFullScreen(bool on) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPosition();
    void showPlayState();

    QMediaPlayer* player_;
    QAudioOutput* audio_;
    QWidget* video_;
    QToolButton* playPause_;
    QToolButton* stop_;
    QSlider* seek_;
    QLabel* time_;
    QToolButton* mute_;
    QSlider* volume_;
    QString url_;
    bool errorRaised_ = false;
};
