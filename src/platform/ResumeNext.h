#pragma once

#include "platform/Forms.h"

// Runs one step of a handler whose steps each stand on their own: a step that fails is skipped
// and the next one runs.
template <class Step> void resumeNext(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

// Lets the window messages that are waiting run, once. False when the window of the handler that
// waits was unloaded by them: the handler returns.
[[nodiscard]] inline bool DoEvents() {
    return Forms::dispatchEvents();
}
