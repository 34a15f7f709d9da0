#pragma once

#include "platform/Controls.h"

#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <utility>

class QEventLoop;

// Unload modes passed to Form_QueryUnload.
namespace UnloadMode {
inline constexpr int vbFormControlMenu = 0; // the user closed the window
inline constexpr int vbFormCode = 1;        // code unloaded it
inline constexpr int vbAppWindows = 2;      // the desktop session ends
inline constexpr int vbAppTaskManager = 3;  // the system asked the program to end (a signal)
} // namespace UnloadMode

// A window of the forms model. It is loaded when first used or shown and unloaded when closed;
// the loaded windows form one collection in the order they were loaded. The program ends when the
// last loaded window is unloaded, hidden ones included.
class Form : public QWidget, public ControlProps {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }
    bool IsLoaded() const { return loaded_; }

    // Loads the window (running Form_Load) when it is not loaded yet. Errors of Form_Load pass to the caller.
    void Load();
    // Loads the window when needed and shows it.
    void Show();
    // Loads the window when needed and shows it modal: returns when it is hidden or unloaded. False
    // when the window of the handler that waited here was unloaded meanwhile: that handler returns.
    [[nodiscard]] bool ShowModal();
    void Hide() { hide(); }
    // Runs Form_QueryUnload and Form_Unload; unless one of them cancels, the window is hidden, leaves
    // the collection and is destroyed once none of its event handlers runs any more. Returns false
    // when the unload was cancelled.
    bool Unload(int mode = UnloadMode::vbFormCode);
    // Unloaded after it was loaded: its handlers run no more and it waits to be destroyed.
    bool IsUnloaded() const { return unloaded_; }

    // The window's outer size and place in twips, frame included, as the forms run time reports them.
    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    void Move(double left, double top, double width, double height) override;
    void setLeft(double v) override;
    void setTop(double v) override;
    void setWidth(double v) override;
    void setHeight(double v) override;
    // The inner (client) size in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // The window's picture, drawn unscaled from the top-left corner of its client area over its
    // background colour.
    void setPicture(const QPixmap& picture);
    // A picture made when it is first asked for; until then the window paints what stands for it.
    void setPictureDue(std::function<QPixmap()> make);
    // The same from the window's own paint that shows the new picture: no other paint is asked for.
    void setPictureDueUnpainted(std::function<QPixmap()> make);
    const QPixmap& Picture() const { return picture_.get(); }
    bool PictureDue() const { return picture_.isDue(); }

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {
        Q_UNUSED(cancel);
        Q_UNUSED(unloadMode);
    }
    virtual void Form_Unload(int& cancel) { Q_UNUSED(cancel); }
    virtual void Form_Resize() {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void endModalWait();
    HeldPicture picture_;
    QEventLoop* modalLoop_ = nullptr;
    bool loaded_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
};

namespace Forms {
// The loaded windows, first loaded first.
const QList<Form*>& loaded();

// The loaded window of type T, or nullptr.
template <class T> T* find() {
    for (Form* f : loaded())
        if (auto* t = dynamic_cast<T*>(f))
            return t;
    return nullptr;
}

// The window of type T, loaded afresh when it is not loaded: any use of an unloaded window loads it.
template <class T> T* use() {
    if (T* t = find<T>())
        return t;
    T* t = new T();
    t->Load();
    return t;
}

// Unloads the window of type T when it is loaded; does nothing otherwise.
template <class T> void unload() {
    if (T* t = find<T>())
        t->Unload();
}

// What happens when the last loaded window is unloaded. Production ends the event loop.
void setOnLastUnloaded(std::function<void()> handler);

// Used by Form.
void registerLoaded(Form* form);
void unregisterLoaded(Form* form);

// Unloads every loaded window, first loaded first, as handlers of theirs: the road of a close
// that the desktop or the system asks for.
void unloadAll(int mode);

// Event handlers and the waits that dispatch window messages inside them.
//
// Every event handler runs through raise() or guarded(), which note the window whose control (or
// timer) raised the event. A window that is unloaded while one of its handlers runs is hidden and
// leaves the collection at once, but is destroyed only when the last of its handlers has returned,
// so that the handler's window stays valid after any wait. A wait that lets the waiting messages
// run (DoEvents, WaitSeconds, a modal window) answers whether the window of the handler that waits
// is still loaded; when it is not, the handler returns there, and so does every routine that tells
// its caller so. Nothing a handler raises passes on into Qt: it is reported to the student as a
// handler error.

// Runs an event handler of the window that owns source (source itself, or the window it lies in).
// A handler of a window that has been unloaded is not run. Whatever the handler raises ends it and
// is shown as a handler error.
void raise(QObject* source, const std::function<void()>& handler);
// Runs a handler of an event that a control or a player raised (the body of a slot): whatever it
// raises ends it and is shown as a handler error, and nothing reaches the signal's emitter.
void guarded(const std::function<void()>& handler);
// Connects an event of a control to a handler of the window, run guarded. The handler is a member
// function of receiver or any callable; it takes the event's arguments.
// The control's class is the event's: a control reached through a handle that turns into its
// pointer (a control made later) connects the same way.
template <class Control, class... Args, class Receiver, class Handler>
QMetaObject::Connection onEvent(std::type_identity_t<Control>* control, void (Control::*event)(Args...),
                                Receiver* receiver, Handler handler) {
    return QObject::connect(control, event, receiver, [receiver, handler](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)(std::forward<decltype(args)>(args)...);
            else
                handler(std::forward<decltype(args)>(args)...);
        });
    });
}
// Whether the window of the handler that runs now is still loaded (true outside any handler).
bool handlerWindowLoaded();
// Lets the window messages that are waiting run, once. False when the window of the handler that
// waits was unloaded by them.
[[nodiscard]] bool dispatchEvents();
// Sleeps until a window message comes or ms milliseconds have passed, then lets the waiting
// messages run, once. False as dispatchEvents.
[[nodiscard]] bool dispatchEventsFor(int ms);
} // namespace Forms
