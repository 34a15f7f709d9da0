#pragma once

#include "mainwindow/TenantTable.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

#include <array>
#include <exception>

class QMenu;
class PlayerWindow;
namespace TenantTable {
struct Skin;
}
namespace Protocol {
struct Student;
struct ClassKey;
} // namespace Protocol

// The main window: every panel of the client lives here. Its implementation is split by topic:
// frmMain.cpp (the controls), frmMain_load.cpp (load, tenant settings, the desktop shortcut),
// frmMain_login.cpp (the login), frmMain_weeks.cpp (the classes and the week pages),
// frmMain_notes.cpp (a week's notes), frmMain_recheck.cpp (the class points and the week re-check),
// frmMain_lesson.cpp (the watch button, the points prompt, the records), frmMain_part.cpp (the parts
// panel and the movie request), frmMain_playerstart.cpp (the player start and its error panel), frmMain_vlcsetup.cpp
// (the VLC player's packages), frmMain_leaving.cpp (the ways out and the session limits),
// frmMain_layout.cpp (the layout) and frmMain_skins.cpp (the skins and the press and release).
class frmMain : public Form {
    Q_OBJECT
public:
    frmMain();

    // ---- Form-level state
    // The school's row of the tenant table, looked up once at the load.
    const TenantTable::ServerRow* TenantRow = &TenantTable::serverRow(QString());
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

    // ---- Login (frmMain_login.cpp)
    PictureBox* picLogin;
    PictureBox* fraError;
    PictureBox* picLoginSN;
    TextBox* txtSN;
    PictureBox* PicLoginPass;
    TextBox* txtPass;
    Image* cmdOK;
    Image* cmdClear;
    Image* imgLoginSN;
    Image* imgLoginPass;
    Image* imgLoginHelp;
    PictureBox* picDeviceError;
    Label* lblDeviceError1;
    Label* lblDeviceError2;
    Label* lblDeviceError3;
    Label* lblDeviceError4;
    PictureBox* picDeviceErrorOK;
    Label* lblDeviceErrorOK;
    PictureBox* picClassInform;
    Label* LabelW9;
    Label* LabelW8;
    PictureBox* picClassInformOK;
    Label* lblClassInformOK;

    void cmdOK_Click();
    void txtSN_Change();
    void txtPass_Change();
    void txtPass_KeyPress(int& keyAscii);
    void cmdClear_Click();
    void picDeviceErrorOK_Click();
    void lblDeviceErrorOK_Click();
    void picClassInformOK_Click();
    void lblClassInformOK_Click();

    // ---- Weeks (frmMain_weeks.cpp)
    PictureBox* picClass;
    Image* imgGroupName;
    ComboBox* cmbClass;
    ComboBox* cmbClassID; // hidden: the class key of each class, at the index of its name
    Label* lblPoint;
    Image* imgLine0;
    Image* imgWeekName;
    Image* imgGoBig;
    Image* imgLine1;
    Image* cmdPrevious;
    Image* cmdNext;
    Label* lblPages;
    CheckBox* chkShowOK;
    Image* imgShowOK;
    ListBox List0; // every week row of the chosen class
    ListBox List1; // the rows that pass the filter
    // The five week rows: element i of each array is row i.
    std::array<Label*, 5> lblWeek{};
    std::array<Label*, 5> lblWeekNote{};
    std::array<Image*, 5> lblGoSee{};
    std::array<Image*, 5> lblCannot{};
    std::array<Image*, 5> lblNotLack{};
    std::array<Image*, 5> lblNotUpload{};
    std::array<Image*, 5> lblLine{};

    void CreateWeekRows();
    void ClearWeekRows();
    // Shows a page of the filtered rows; reports its own errors. False when the window went while
    // the error was shown: the caller returns.
    bool ShowWeekPage(short page);
    // Choosing a class: raises its errors to the caller (the login, the leave-play timer).
    void cmbClass_Click();
    void chkShowOK_Click();
    void imgShowOK_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();

    // ---- Notes (frmMain_notes.cpp)
    PictureBox* picWeekNote;
    Image* imgWeekNote;
    Image* picWeekNoteClose;
    MultiLineTextBox* txtWeekNote;

    // The balance of the chosen class into lblPoint; raises its errors to the caller.
    void ShowClassPoints();
    // Whether a fresh week list of the chosen class holds the week watchable; redraws the page on
    // show. Reports its own errors: the caller looks whether the window is still loaded afterwards.
    bool LoadWeekList(const QString& weekId);
    void lblWeekNote_Click(int index);
    void picWeekNoteClose_Click();

    // ---- Lesson (frmMain_lesson.cpp): the watch button of a week row, the points prompt, the loading notice
    PictureBox* picPoint;
    Label* lblPointCaption;
    Label* lblPointPS1;
    Label* lblPointPS2a;
    Label* lblPointPS2b;
    Label* lblPointFixed; // "（不管進入幾次，使用時間不變）"
    PictureBox* picPointOK;
    Label* lblPointOK;
    PictureBox* picPointCancel;
    Label* lblPointCancel;
    PictureBox* picLoading;
    Label* lblLoading;

    void lblGoSee_Click(int index);
    void picPointOK_Click();
    void lblPointOK_Click();
    void picPointCancel_Click();
    void lblPointCancel_Click();

    // ---- Part (frmMain_part.cpp): the parts panel and the player choice
    PictureBox* picDisk;
    Label* lblDiskGroup;
    Label* lblDiskWeek;
    PictureBox* Line1;    // the line under the two captions
    Label* lblDiskChoose; // "我要收看：..."
    std::array<Image*, 10> imgDisk{};
    std::array<Label*, 10> lblDisk{};
    OptionButton* optWMP;
    Label* lblWMP;
    OptionButton* optVLC;
    Label* lblVid;

    void imgDisk_Click(int index);
    void lblDisk_Click(int index);
    void lblWMP_Click();
    void lblVid_Click();

    // ---- Leaving (frmMain_leaving.cpp): the back road, the logout, the close and the session limits
    Timer* TimerLeavePlay;

    void lblMain_Click();
    void lblPrevious_Click();
    void lblLogOut_Click();
    void ReturnToLogin();
    void TimerLeavePlay_Timer();

    // ---- Load (frmMain_load.cpp)
    void ApplyTenantSettings();
    void CreateShortcutOnce();

    // ---- Player start (frmMain_playerstart.cpp)
    // The player error panel and the VLC set-up question, inside the parts panel.
    PictureBox* picDiskError;
    Label* lblDiskError1;
    Label* lblDiskError2;
    Label* lblDiskError3;
    PictureBox* picDiskErrorOK;
    Label* lblDiskErrorOK;
    PictureBox* picDiskVLCSetup;
    Label* lblDiskVLCSetupTitle;
    Label* lblDiskVLCSetupQuestion;
    PictureBox* picDiskVLCSetupOK;
    Label* lblDiskVLCSetupOK;
    PictureBox* picDiskVLCSetupCancel;
    Label* lblDiskVLCSetupCancel;
    // The right-button menu over the Media Player's video: "選項" with three items that do nothing.
    QMenu* mnuControl;

    // Start the stored media address (lblmovie) in a fresh player window after probing that the
    // player can be made here. True when the window plays; on False the student has been told why.
    // A start that comes while another one runs is refused (False, nothing shown).
    bool PlayWithMediaPlayer();
    bool PlayWithVlc();
    // Fills the three lines of the player error panel and shows it.
    void ShowDiskError(const QString& line1, const QString& line2, const QString& line3);
    // Connects what a player window tells to this window: its playback error to the error panel,
    // and the right-button menu over the Media Player's video to mnuControl. The start routines
    // call it for every window they show.
    void ConnectPlayerWindow(PlayerWindow* player);
    // The error panel when the client's own player module is missing, for either player.
    void ShowPlayerModuleMissing();
    void picDiskErrorOK_Click();
    void lblDiskErrorOK_Click();

    // ---- VLC set-up (frmMain_vlcsetup.cpp)
    PictureBox* picDiskDownload;
    Label* lblDownloadWait;
    Label* lblDownloadNote;
    Label* blbDownLoadVLC1;
    Label* lblDownloadByHand;
    TextBox* Text1;
    Image* imgDiskVLC;
    Label* lblDiskVLCFirstUse;
    Timer* TimerVLC;

    void imgDiskVLC_Click();
    void TimerVLC_Timer();
    void picDiskVLCSetupOK_Click();
    void lblDiskVLCSetupOK_Click();
    void picDiskVLCSetupCancel_Click();
    void lblDiskVLCSetupCancel_Click();
    void blbDownLoadVLC1_Click();
    // Asks the desktop's package installer for the VLC player's packages; the download panel shows
    // while it works and stays when nothing was installed. A run that comes while another one waits
    // is refused.
    void DownloadAndRunVlcSetup();

    // ---- Skins (frmMain_skins.cpp)
    // The released and pressed pictures of every popup OK button, hidden.
    Image* imgPointUp;
    Image* imgPointDown;

    // Paints the background at the window's size and applies the school's skin; each step on its own.
    void LoadImage();

    // ---- Layout (frmMain_layout.cpp)
    // The window's outer size and place as the layout reads them, in twips: the client area inside
    // the frame of the desktop that the layout was drawn for (borders of 120 twips, a caption of 360),
    // whatever frame this desktop draws, so that the status bar ends at the client area's bottom.
    static constexpr double kDesignWidth = 20700;
    static constexpr double kDesignHeight = 11295;
    double LayoutWidth() const;
    double LayoutHeight() const;
    double LayoutLeft() const;
    double LayoutTop() const;
    // The press and release handlers of the picture buttons: a pressed picture or colour while the
    // mouse button is down, the normal look again on release.
    void cmdClear_MouseDown(int button, int shift, double x, double y);
    void cmdClear_MouseUp(int button, int shift, double x, double y);
    void lblLogOut_MouseDown(int button, int shift, double x, double y);
    void lblLogOut_MouseUp(int button, int shift, double x, double y);
    void lblPrevious_MouseDown(int button, int shift, double x, double y);
    void lblPrevious_MouseUp(int button, int shift, double x, double y);
    void lblGoSee_MouseDown(int index, int button, int shift, double x, double y);
    void lblGoSee_MouseUp(int index, int button, int shift, double x, double y);
    void picPointOK_MouseDown(int button, int shift, double x, double y);
    void picPointOK_MouseUp(int button, int shift, double x, double y);
    void lblPointOK_MouseDown(int button, int shift, double x, double y);
    void lblPointOK_MouseUp(int button, int shift, double x, double y);
    void picClassInformOK_MouseDown(int button, int shift, double x, double y);
    void picClassInformOK_MouseUp(int button, int shift, double x, double y);
    void lblClassInformOK_MouseDown(int button, int shift, double x, double y);
    void lblClassInformOK_MouseUp(int button, int shift, double x, double y);
    void picDeviceErrorOK_MouseDown(int button, int shift, double x, double y);
    void picDeviceErrorOK_MouseUp(int button, int shift, double x, double y);
    void lblDeviceErrorOK_MouseDown(int button, int shift, double x, double y);
    void lblDeviceErrorOK_MouseUp(int button, int shift, double x, double y);
    void picDiskErrorOK_MouseDown(int button, int shift, double x, double y);
    void picDiskErrorOK_MouseUp(int button, int shift, double x, double y);
    void lblDiskErrorOK_MouseDown(int button, int shift, double x, double y);
    void lblDiskErrorOK_MouseUp(int button, int shift, double x, double y);
    void picDiskVLCSetupOK_MouseDown(int button, int shift, double x, double y);
    void picDiskVLCSetupOK_MouseUp(int button, int shift, double x, double y);
    void picPointCancel_MouseDown(int button, int shift, double x, double y);
    void picPointCancel_MouseUp(int button, int shift, double x, double y);
    void lblPointCancel_MouseDown(int button, int shift, double x, double y);
    void lblPointCancel_MouseUp(int button, int shift, double x, double y);
    void picDiskVLCSetupCancel_MouseDown(int button, int shift, double x, double y);
    void picDiskVLCSetupCancel_MouseUp(int button, int shift, double x, double y);
    void lblDisk_MouseDown(int index, int button, int shift, double x, double y);
    void lblDisk_MouseUp(int index, int button, int shift, double x, double y);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    // ---- Layout (frmMain_layout.cpp)
    void Form_Resize() override;
    void moveEvent(QMoveEvent* event) override;
    // ---- Skins: the first paint paints the background that the layout left due.
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    // The normal (restored) place: the design size, centred on the screen.
    void placeNormal();
    QMargins laidOutFrame_;
    void createPlayerStartControls();
    bool startingPlayer_ = false;

    // ---- Login
    void createLoginControls();
    QString ReadComputerName();
    void AddClassItem(const QString& row);
    void loginFailed();
    // The one who asks, for the requests: the branch code, the student number and the password typed.
    Protocol::Student student() const;
    bool loginRunning_ = false;

    // ---- Weeks
    void createWeekControls();
    void connectWeekRow(int index);
    // False when the window went while an error of the page was shown.
    bool rebuildWeekFilter();
    void chooseClassByCode(int index);
    QString chosenClassKey() const;
    // The week rows of the class into List0, from a fresh request; answers the answer as received.
    QString FetchWeekRows(const Protocol::ClassKey& key);
    bool classChoiceByCode_ = false;
    std::exception_ptr classChoiceError_;

    // ---- Notes
    void createNotesControls();

    // ---- Lesson
    void createLessonControls();
    bool SetDiscPart(int index, const QString& row);
    bool KeepSession();
    bool confirming_ = false; // a confirmation is sending its records

    // ---- Part
    void createPartControls();

    // ---- Leaving
    void createLeavingControls();
    bool LogoutPending() const;
    void SendPendingLogout();
    // The two player windows in the order that a road closes them; each closes on its own, which
    // stops its playback and takes its overlays with it.
    enum class PlayersOrder { VlcFirst, MediaPlayerFirst };
    // Their unloads let the waiting messages run: false when this window went meanwhile.
    [[nodiscard]] bool ClosePlayerWindows(PlayersOrder order);
    // ---- Skins
    void createSkinsControls();
    void connectGoSeePress(int index);
    void applySkin(const TenantTable::Skin& skin);
    void showPressed(PictureBox* box, bool pressed);
    void paintBackgroundDue();
    // Until the window's first paint, the background that the last layout run would paint: the
    // window takes its size in steps before it shows (the design size, then maximised), and only
    // the last one is painted.
    QString backgroundDue_;
    bool firstPaintDone_ = false;
};
