#pragma once

#include "platform/Forms.h"

// Runs one step of a handler whose steps each stand on their own: a step that fails is skipped
// and the next one runs. A handler whose window was unloaded stops, here too.
template <class Step> void resumeNext(Step&& step) {
    try {
        step();
    } catch (const Forms::HandlerStopped&) {
        throw;
    } catch (...) {
    }
}

// Lets the window messages that are waiting run, once.
inline void DoEvents() {
    Forms::dispatchEvents();
}
