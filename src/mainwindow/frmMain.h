#pragma once

#include "mainwindow/TenantTable.h"
#include "platform/Controls.h"
#include "platform/Deferred.h"
#include "platform/Forms.h"

#include <array>
#include <exception>

class QMenu;
class QTimer;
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
    // The panels that the login panel does not show, made when first reached or once the login
    // panel has shown (createHiddenPanels, prepareWhileTheStudentTypes).
    DeferredGroup hiddenPanels_{[this] { createHiddenPanels(); }};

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
    Deferred<PictureBox> picLogin; // made with the window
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
    Deferred<PictureBox> picDeviceError{hiddenPanels_};
    Deferred<Label> lblDeviceError1{hiddenPanels_};
    Deferred<Label> lblDeviceError2{hiddenPanels_};
    Deferred<Label> lblDeviceError3{hiddenPanels_};
    Deferred<Label> lblDeviceError4{hiddenPanels_};
    Deferred<PictureBox> picDeviceErrorOK{hiddenPanels_};
    Deferred<Label> lblDeviceErrorOK{hiddenPanels_};
    Deferred<PictureBox> picClassInform{hiddenPanels_};
    Deferred<Label> LabelW9{hiddenPanels_};
    Deferred<Label> LabelW8{hiddenPanels_};
    Deferred<PictureBox> picClassInformOK{hiddenPanels_};
    Deferred<Label> lblClassInformOK{hiddenPanels_};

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
    Deferred<PictureBox> picClass{hiddenPanels_};
    Deferred<Image> imgGroupName{hiddenPanels_};
    Deferred<ComboBox> cmbClass{hiddenPanels_};
    Deferred<ComboBox> cmbClassID{hiddenPanels_}; // hidden: the class key of each class, at the index of its name
    Deferred<Label> lblPoint{hiddenPanels_};
    Deferred<Image> imgLine0{hiddenPanels_};
    Deferred<Image> imgWeekName{hiddenPanels_};
    Deferred<Image> imgGoBig{hiddenPanels_};
    Deferred<Image> imgLine1{hiddenPanels_};
    Deferred<Image> cmdPrevious{hiddenPanels_};
    Deferred<Image> cmdNext{hiddenPanels_};
    Deferred<Label> lblPages{hiddenPanels_};
    Deferred<CheckBox> chkShowOK{hiddenPanels_};
    Deferred<Image> imgShowOK{hiddenPanels_};
    ListBox List0; // every week row of the chosen class
    ListBox List1; // the rows that pass the filter
    // The five week rows: element i of each array is row i.
    DeferredArray<Label, 5> lblWeek{hiddenPanels_};
    DeferredArray<Label, 5> lblWeekNote{hiddenPanels_};
    DeferredArray<Image, 5> lblGoSee{hiddenPanels_};
    DeferredArray<Image, 5> lblCannot{hiddenPanels_};
    DeferredArray<Image, 5> lblNotLack{hiddenPanels_};
    DeferredArray<Image, 5> lblNotUpload{hiddenPanels_};
    DeferredArray<Image, 5> lblLine{hiddenPanels_};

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
    Deferred<PictureBox> picWeekNote{hiddenPanels_};
    Deferred<Image> imgWeekNote{hiddenPanels_};
    Deferred<Image> picWeekNoteClose{hiddenPanels_};
    Deferred<MultiLineTextBox> txtWeekNote{hiddenPanels_};

    // The balance of the chosen class into lblPoint; raises its errors to the caller.
    void ShowClassPoints();
    // Whether a fresh week list of the chosen class holds the week watchable; redraws the page on
    // show. Reports its own errors: the caller looks whether the window is still loaded afterwards.
    bool LoadWeekList(const QString& weekId);
    void lblWeekNote_Click(int index);
    void picWeekNoteClose_Click();

    // ---- Lesson (frmMain_lesson.cpp): the watch button of a week row, the points prompt, the loading notice
    Deferred<PictureBox> picPoint{hiddenPanels_};
    Deferred<Label> lblPointCaption{hiddenPanels_};
    Deferred<Label> lblPointPS1{hiddenPanels_};
    Deferred<Label> lblPointPS2a{hiddenPanels_};
    Deferred<Label> lblPointPS2b{hiddenPanels_};
    Deferred<Label> lblPointFixed{hiddenPanels_}; // "（不管進入幾次，使用時間不變）"
    Deferred<PictureBox> picPointOK{hiddenPanels_};
    Deferred<Label> lblPointOK{hiddenPanels_};
    Deferred<PictureBox> picPointCancel{hiddenPanels_};
    Deferred<Label> lblPointCancel{hiddenPanels_};
    Deferred<PictureBox> picLoading{hiddenPanels_};
    Deferred<Label> lblLoading{hiddenPanels_};

    void lblGoSee_Click(int index);
    void picPointOK_Click();
    void lblPointOK_Click();
    void picPointCancel_Click();
    void lblPointCancel_Click();

    // ---- Part (frmMain_part.cpp): the parts panel and the player choice
    Deferred<PictureBox> picDisk{hiddenPanels_};
    Deferred<Label> lblDiskGroup{hiddenPanels_};
    Deferred<Label> lblDiskWeek{hiddenPanels_};
    Deferred<PictureBox> Line1{hiddenPanels_};    // the line under the two captions
    Deferred<Label> lblDiskChoose{hiddenPanels_}; // "我要收看：..."
    DeferredArray<Image, 10> imgDisk{hiddenPanels_};
    DeferredArray<Label, 10> lblDisk{hiddenPanels_};
    Deferred<OptionButton> optWMP{hiddenPanels_};
    Deferred<Label> lblWMP{hiddenPanels_};
    Deferred<OptionButton> optVLC{hiddenPanels_};
    Deferred<Label> lblVid{hiddenPanels_};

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
    Deferred<PictureBox> picDiskError{hiddenPanels_};
    Deferred<Label> lblDiskError1{hiddenPanels_};
    Deferred<Label> lblDiskError2{hiddenPanels_};
    Deferred<Label> lblDiskError3{hiddenPanels_};
    Deferred<PictureBox> picDiskErrorOK{hiddenPanels_};
    Deferred<Label> lblDiskErrorOK{hiddenPanels_};
    Deferred<PictureBox> picDiskVLCSetup{hiddenPanels_};
    Deferred<Label> lblDiskVLCSetupTitle{hiddenPanels_};
    Deferred<Label> lblDiskVLCSetupQuestion{hiddenPanels_};
    Deferred<PictureBox> picDiskVLCSetupOK{hiddenPanels_};
    Deferred<Label> lblDiskVLCSetupOK{hiddenPanels_};
    Deferred<PictureBox> picDiskVLCSetupCancel{hiddenPanels_};
    Deferred<Label> lblDiskVLCSetupCancel{hiddenPanels_};
    // The right-button menu over the Media Player's video: "選項" with three items that do nothing.
    Deferred<QMenu> mnuControl{hiddenPanels_};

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
    Deferred<PictureBox> picDiskDownload{hiddenPanels_};
    Deferred<Label> lblDownloadWait{hiddenPanels_};
    Deferred<Label> lblDownloadNote{hiddenPanels_};
    Deferred<Label> blbDownLoadVLC1{hiddenPanels_};
    Deferred<Label> lblDownloadByHand{hiddenPanels_};
    Deferred<TextBox> Text1{hiddenPanels_};
    Deferred<Image> imgDiskVLC{hiddenPanels_};
    Deferred<Label> lblDiskVLCFirstUse{hiddenPanels_};
    Deferred<Timer> TimerVLC{hiddenPanels_};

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
    Deferred<Image> imgPointUp{hiddenPanels_};
    Deferred<Image> imgPointDown{hiddenPanels_};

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
    // ---- Once the login panel has shown: the hidden panels and the transport at the first key or
    // mouse press, or when the window has painted nothing for a while.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createHiddenPanels();
    // What the load, the layout and the skin give the hidden panels, also when they are made later.
    void applyTenantToPanels();
    void placeHiddenPanels(double W, double H);
    void placePartsPanel(double W);
    void applySkinToHiddenPanels();
    // The normal (restored) place: the design size, centred on the screen.
    void placeNormal();
    QMargins laidOutFrame_;
    void createPlayerStartControls();
    bool startingPlayer_ = false;

    // ---- Login
    void createLoginControls();
    void createLoginPopups(); // the two-device panel and the class notice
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
    void createHiddenSkinsControls();
    void connectGoSeePress(int index);
    void applySkin(const TenantTable::Skin& skin);
    void showPressed(PictureBox* box, bool pressed);
    void paintBackgroundDue(bool inFirstPaint = false);
    // Until the window's first paint, the background that the last layout run would paint: the
    // window takes its size in steps before it shows (the design size, then maximised), and only
    // the last one is painted.
    QString backgroundDue_;
    bool firstPaintDone_ = false;
    // What the login does not need to show its panel, made while the student starts typing.
    void prepareWhileTheStudentTypes();
    QTimer* loginPanelQuiet_ = nullptr;
    // The background that the window paints while its picture is not made yet, and the canvas
    // size it is stretched to.
    QPixmap shownBackground_;
    QSize shownCanvas_;
};
