#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

// Controls that a window makes when they are first reached rather than with the window: a group
// of them is made at once, by its maker, the first time code asks for any of them (or when the
// window makes the group itself). Code reaches them by the same names as any other control.
class DeferredGroup {
public:
    explicit DeferredGroup(std::function<void()> make) : make_(std::move(make)) {}
    DeferredGroup(const DeferredGroup&) = delete;
    DeferredGroup& operator=(const DeferredGroup&) = delete;

    // Makes the group unless it is made or being made (its maker reaches its own controls).
    void ensure() {
        if (state_ != State::NotMade)
            return;
        state_ = State::Making;
        make_();
        state_ = State::Made;
    }
    bool made() const { return state_ == State::Made; }

private:
    enum class State { NotMade, Making, Made };
    std::function<void()> make_;
    State state_ = State::NotMade;
};

// One control of a group; without a group, a control made with the window that is reached the same
// way as the controls of one.
template <class T> class Deferred {
public:
    Deferred() = default;
    explicit Deferred(DeferredGroup& group) : group_(&group) {}
    Deferred& operator=(T* control) {
        control_ = control;
        return *this;
    }
    T* get() const {
        if (group_)
            group_->ensure();
        return control_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    DeferredGroup* group_ = nullptr;
    T* control_ = nullptr;
};

// A control array of a group: element i of it, or every element in turn.
template <class T, std::size_t N> class DeferredArray {
public:
    explicit DeferredArray(DeferredGroup& group) : group_(&group) {}
    T*& operator[](std::size_t i) {
        group_->ensure();
        return items_[i];
    }
    T* operator[](std::size_t i) const {
        group_->ensure();
        return items_[i];
    }
    static constexpr std::size_t size() { return N; }
    T* const* begin() const {
        group_->ensure();
        return items_.data();
    }
    T* const* end() const { return items_.data() + N; }

private:
    DeferredGroup* group_;
    std::array<T*, N> items_{};
};
