#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

#include <array>

// The main window: every panel of the client lives here. Its implementation is split by topic:
// frmMain.cpp (the controls), frmMain_load.cpp (load and tenant settings), and one file per road
// (login, weeks, lesson, leaving, layout, skins, player start).
class frmMain : public Form {
    Q_OBJECT
public:
    frmMain();

    // ---- Form-level state
    QString MediaHost;
    QString ContactText;
    short CurrentPage = 0;
    bool FillingClassList = false;
    bool SignedIn = false;

    // ---- Hidden labels that serve as text variables (their design caption is their own name)
    Label* lblLoginTime;
    Label* lblFlag;
    Label* lblClassID;
    Label* lblWeekID;
    Label* lblmovie;
    Label* lblLogoutCmd;
    Label* lblErrCount;
    Label* lblErrTimes;
    Label* lblStartPlayTime;
    Label* lblChinese; // "繁", never changed

    // ---- Status bar
    PictureBox* picStatus;
    PictureBox* Picture2;
    Label* lblVersion;
    PictureBox* picStatus1;
    Label* lblStatusName;

    // ---- Picture buttons at the right edge
    Image* lblMain;
    Image* lblLogOut;
    Image* lblPrevious;

    // ---- Login panel and the two-device panel
    PictureBox* picLogin;
    PictureBox* picDeviceError;
    Label* lblDeviceError2;

    // ---- Class and week panel
    PictureBox* picClass;
    Image* imgShowOK;
    CheckBox* chkShowOK;

    // ---- Points prompt
    PictureBox* picPoint;
    Label* lblPointPS1;
    Label* lblPointPS2a;
    Label* lblPointPS2b;

    // ---- Parts panel
    PictureBox* picDisk;

    // ---- Timers
    Timer* TimerLeavePlay;

    // ---- Load (frmMain_load.cpp)
    void ApplyTenantSettings();

    // ---- Weeks (frmMain_weeks.cpp)
    void CreateWeekRows();

protected:
    void Form_Load() override;

private:
    void createControls();
};
