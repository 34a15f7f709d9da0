#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The built-in tenant table: two lookups on the school code, each taking its first match.
namespace TenantTable {

inline const QString defaultDeviceNote = QStringLiteral("(電腦或手機或平板共2台)");
inline const QString defaultPointNote1 = QStringLiteral("註：1. 同一堂課扣完點數後，必須於補習班規定使用時間內看完，");
inline const QString defaultPointNote2a = QStringLiteral("2. 只能從2台固定設備(電腦或手機或平板共2台)登入，");
inline const QString defaultPointNote2b = QStringLiteral("第3台將無法順利登入。");

// The panels' skin: the panels' picture (empty: their own colour shows), the frames of the two login
// fields, the VLC download button and the background colour (0xBBGGRR) of the player choice.
struct Skin {
    QString panelPicture;
    QString loginBox;
    QString vlcButton;
    unsigned long optionBack;
};

inline const Skin commonSkin{QStringLiteral("PicBoxCommon"), QStringLiteral("imgLoginBoxCommon"),
                             QStringLiteral("imgVLCG"), 0xEEF3F9};
inline const Skin whiteSkin{QString(), QStringLiteral("imgLoginBoxWhite"), QStringLiteral("imgVLCW"), 0xFFFFFF};

// A school's look: the background picture, the skin, and the school's own week-row buttons and
// header of the button column (empty: the common ones stay).
struct Look {
    QString background;
    Skin skin;
    QString rowButtonUp;
    QString rowButtonDown;
    QString rowHeader;
};

inline const Look commonLook{QStringLiteral("PicCommon"), commonSkin, {}, {}, {}};

// The leave-play timer's limits: minutes after the login, and after a lesson's confirmation.
struct SessionLimits {
    qint64 afterLogin;
    qint64 afterConfirmation;
};

// The desktop shortcut's name (its file is the name and ".desktop"): one for the Chinese edition
// (lblChinese's caption "繁") and one for any other.
struct ShortcutNames {
    QString chinese;
    QString other;
    const QString& forCaption(const QString& chineseCaption) const {
        return chineseCaption == QStringLiteral("繁") ? chinese : other;
    }
};

// Every difference of a school is a field of its row.
struct ServerRow {
    QString key;                       // a school code, "W*", or empty for the default row
    QString serverHost;                // host or IPv4 address, optionally ":" and a port
    QString exeName;                   // empty: the row does not set it
    short studentNoLength = 6;         // 6, or 7
    bool filterOffered = true;         // whether imgShowOK and chkShowOK are shown
    std::optional<QString> deviceNote; // the row's own notes, when it has them
    std::optional<QString> pointNote1, pointNote2a, pointNote2b;
    Look look = commonLook;
    std::optional<ShortcutNames> desktopShortcut; // made once per user at the main window's load
    bool classNotice = false;                     // picClassInform shown after a good login
    std::optional<SessionLimits> sessionLimits;   // none: the leave-play timer stops at its first tick
};

struct TitleRow {
    QString windowTitle;
    QString statusText;
    QString contactText;
};

// The first server row whose key matches the code exactly ("W*": any code beginning with "W"),
// else the default row.
const ServerRow& serverRow(const QString& schoolCode);
// The title row whose code equals the school code, else the default texts.
TitleRow titleRow(const QString& schoolCode);

} // namespace TenantTable
