#pragma once

#include <QCoreApplication>

// Runs one step of a handler whose steps each stand on their own: a step that fails is skipped
// and the next one runs.
template <class Step> void resumeNext(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

// Lets the window messages that are waiting run, once.
inline void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
