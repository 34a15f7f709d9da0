#pragma once

// Keeps a routine that dispatches window messages from running inside itself: while one run is
// under way, a further one that arrives from a dispatch is refused.
class RunOnce {
public:
    explicit RunOnce(bool& running) : running_(running), refused_(running) { running_ = true; }
    ~RunOnce() {
        if (!refused_)
            running_ = false;
    }
    RunOnce(const RunOnce&) = delete;
    RunOnce& operator=(const RunOnce&) = delete;
    bool refused() const { return refused_; }

private:
    bool& running_;
    bool refused_;
};
