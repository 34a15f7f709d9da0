#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The X screen that the end-to-end run drives: the windows of a process, a picture of the screen,
// and the mouse and keyboard of a student through xdotool.
struct TopWindow {
    unsigned long id = 0;
    QRect client; // the window's inside on the screen, in pixels
    QRect outer;  // with the window manager's frame
    bool operator==(const TopWindow& o) const { return id == o.id && client == o.client && outer == o.outer; }
};

class Desktop {
public:
    Desktop(); // the display of $DISPLAY; throws std::runtime_error when there is none
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    QSize size() const;
    // The whole screen as it is shown.
    QImage grab() const;
    // The mapped windows that the process owns, lowest first.
    QList<TopWindow> windowsOf(qint64 pid) const;

    // The student's hands.
    static void click(QPoint at);
    static void doubleClick(QPoint at);
    static void type(const QString& text);
    static void key(const QString& name);
    // What another program of the student's session can do to a window.
    static void focus(unsigned long window);
    static void unmap(unsigned long window);

private:
    struct _XDisplay* dpy_ = nullptr;
};
