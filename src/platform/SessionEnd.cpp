#include "platform/SessionEnd.h"

#include "platform/Forms.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The signals' self-pipe: the handler writes the signal's number, the event loop reads it.
int pipeEnds[2] = {-1, -1};

extern "C" void onEndSignal(int signal) {
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // Nothing else is safe in a signal handler; a full pipe has an end under way already.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

void endOnSignals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        // Once caught, the signal takes its default action again: a second one ends at once.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

void readSignals() {
    char numbers[16];
    while (::read(pipeEnds[0], numbers, sizeof numbers) > 0) {
    }
    // With no window loaded there is nothing to close: the run ends.
    if (Forms::loaded().isEmpty())
        QCoreApplication::exit(0);
    else
        Forms::unloadAll(UnloadMode::vbAppTaskManager);
}
} // namespace

void SessionEnd::install() {
    if (pipeEnds[0] < 0) {
        if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
            pipeEnds[0] = pipeEnds[1] = -1;
            return;
        }
        auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { Forms::guarded(readSignals); });
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
                Forms::guarded([] { Forms::unloadAll(UnloadMode::vbAppWindows); });
            });
    }
    endOnSignals();
}
