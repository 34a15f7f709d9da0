#pragma once

#include <QColor>
#include <QWidget>

// Windows whose pixels the X server fills with one colour and Qt never paints or copies to the
// screen. A window of the size of the screen that Qt painted cost tens of milliseconds at its first
// showing: the memory it paints into is new, and each of its pages is faulted in, by the program and
// again by the X server that reads it.

// Whether the program runs on an X server, where native windows can be left to it.
bool onX11();

// Gives the widget one colour: under X it becomes a native window that Qt neither paints nor
// copies to the screen, which the X server fills (fillOnTheServer); elsewhere Qt paints it.
void fillWithOneColour(QWidget* w, const QColor& colour);

// For a widget left to the server, from its event(): the colour as its native window's background,
// given again whenever Qt makes a new native window for the widget.
void fillOnTheServer(QWidget* w, const QEvent* event, const QColor& colour);

// A widget of one colour (fillWithOneColour).
class ServerFilledWindow : public QWidget {
public:
    ServerFilledWindow(QWidget* parent, const QColor& colour);
    QPaintEngine* paintEngine() const override;

protected:
    bool event(QEvent* event) override;

private:
    QColor colour_;
};
