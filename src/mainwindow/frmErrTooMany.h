#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The lock-out window: a light yellow strip in the middle of the screen that counts down the
// seconds of a lock-out and closes itself when they are over.
class frmErrTooMany : public Form {
    Q_OBJECT
public:
    frmErrTooMany();
    Label* Label1;
    Label* lblSecond; // the seconds left
    Label* Label2;
    Timer* Timer1;

    // Once a second: one second less while more than one is left, else the window closes.
    void Timer1_Timer();

protected:
    void Form_Load() override;
};
