#pragma once

#include "Desktop.h"
#include "Requests.h"

#include <QProcess>
#include <QRectF>
#include <functional>
#include <memory>
#include <stdexcept>

// A failure of one step, in words.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RunConfig {
    QString client;      // the client built against the demo servers
    QString log;         // the demo servers' request log
    QString screenshots; // where each step's picture goes
    QString work;        // a folder for the client's home and output
};

// One run of the client from its start to its end, in steps. Each step does what a student does,
// then checks the requests that the servers received meanwhile against those expected, in order
// and parameter for parameter, then what the screen shows, and keeps a screenshot. A failing step
// prints the log and names itself, and ends the run.
class Session {
public:
    Session(const RunConfig& config, Desktop& display, QString name);
    ~Session();

    using Check = std::function<void()>;
    void step(const QString& name, const std::function<void()>& action, const QList<Expected>& expected,
              const Check& check = {});

    // The client.
    // Starts the client with these arguments and waits for its main window, maximised.
    void start(const QStringList& arguments = {});
    void waitForExit(int timeoutMs); // the client must end, and with exit code 0
    qint64 pid() const;
    bool running() const;

    // The main window: its outer size in twips as its layout reads it and a point or an area inside it given in twips
    // from its inner top left corner, as the window's own layout counts.
    TopWindow mainWindow() const { return main_; }
    double W() const;
    double H() const;
    QPoint at(double left, double top) const;
    QRect area(const QRectF& twips) const;
    // The client's windows other than the main window, lowest first.
    QList<TopWindow> otherWindows() const;

    // The screen.
    QImage shot(const QRect& area) const;
    // The area once it stops changing.
    QImage settled(const QRect& area, int timeoutMs = 8000) const;
    // Waits until the area shows something else than before in more than the pixels given, and
    // then until it settles.
    QImage waitChanged(const QRect& area, const QImage& before, const QString& what, int pixels = 150) const;
    // Waits until the area shows what it showed before.
    void waitSame(const QRect& area, const QImage& earlier, const QString& what, int timeoutMs = 15000) const;
    void waitFor(const QString& what, int timeoutMs, const std::function<bool()>& done) const;

    // The video fetches of the players since the step began.
    QList<Request> videosOfStep();

    int passed() const { return passed_; }

private:
    void report(const QString& step, const QString& why, const QList<Expected>& expected);
    QString clientOutput() const;
    QString pidPath() const;

    RunConfig config_;
    Desktop& display_;
    QString name_;
    RequestLog log_;
    std::unique_ptr<QProcess> client_;
    TopWindow main_;
    qsizetype stepStart_ = 0;
    bool ended_ = false; // the client was meant to end
    int passed_ = 0;
    int number_ = 0;
};

// Whether two pictures of one area agree but for a few pixels (a blinking text cursor).
bool similar(const QImage& a, const QImage& b, int pixels = 150);
