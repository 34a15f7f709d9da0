#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The wire form of every request to the school's server and the media host, and the readers of
// their answers. Every URL of the client is built here.
//
// A URL is "http://", the host as it stands (a port included), the page and its query. Parameters
// follow in the servers' order with their exact names ("key", "Key" and "Key2" are three names).
// Each value is percent-encoded: letters, digits and "-._~" go as they are, any other character as
// its UTF-8 bytes, so that a value holding "&", "=", "#", "%", "+" or a blank cannot change the
// query. The values the servers normally see (digits, hex digits, ASCII names) go out unchanged.
namespace Protocol {

// The one who asks: the branch code (sent as Code), the student number and the password as typed.
// The builders send the password through Module_Functions::HashPassword with this code.
struct Student {
    QString code;
    QString studentNo;
    QString password;
};

// The text without its leading and trailing blanks (spaces only), as the movie request sends the
// student number.
QString TrimBlanks(const QString& text);

// ---- Random keys

// The cache-breaking key: the whole part of the generator's next number times 1000000, as decimal
// text from "0" to "999999".
QString RandomKey();
// Re-seeds the generator from the time of day; done right before the keys that must not repeat
// from run to run (the week list, the parts list, the school's viewing record, the movie nonce).
void ReseedRandomKeys();

// ---- The school's server

QString StuLoginUrl(const QString& host, const Student& s, const QString& appVersion, const QString& key);
QString CheckMacUrl(const QString& host, const Student& s, const QString& macId, const QString& computerName,
                    const QString& key);
QString ClassList1Url(const QString& host, const Student& s, const QString& key);
QString ClassList2Url(const QString& host, const Student& s, const QString& groupId, const QString& classId,
                      const QString& key);
QString GetClassPointUrl(const QString& host, const Student& s, const QString& classId, const QString& key);
QString GetClassWeekNoteUrl(const QString& host, const QString& classId, const QString& weekId, const QString& key);
QString MovieListUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                     const QString& key);
QString CheckPointUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                      const QString& key);
QString SaveStuLoginUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                        const QString& flag, const QString& key);
QString SaveStuLogoutUrl(const QString& host, const Student& s, const QString& movieId, const QString& classId,
                         const QString& flag, const QString& key);

// ---- The media host

QString KeepSessionUrl(const QString& mediaHost, const QString& key);
// The media host's record of a viewing: the version with its dots, the school code as CustID.
QString MediaSaveStuLoginUrl(const QString& mediaHost, const QString& studentNo, const QString& movieId,
                             const QString& classId, const QString& flag, const QString& appVersion,
                             const QString& schoolCode, const QString& key);
// The media host's copy of a stored logout request: every occurrence of the school server's text
// (its port included) replaced by the media host's, case-sensitively; the rest as stored.
QString MediaLogoutCopy(const QString& logoutUrl, const QString& serverHost, const QString& mediaHost);
// The token of a movie request: MD5 of the first fixed key, the student number, the second fixed
// key, the movie file name and the nonce, joined without separators.
QString MovieToken(const QString& studentNo, const QString& movieFile, const QString& nonce);
// The address request of one part. The student number is sent (and hashed) without its leading and
// trailing blanks; Code is "0" followed by the school code from its second character on.
QString GetMovieUrlS3Url(const QString& mediaHost, const QString& nonce, const QString& studentNo,
                         const QString& movieFile, const QString& schoolCode);

// ---- Answers

// One row of a list answer and its index among all the pieces between "<br/>", empty ones counted.
struct Row {
    int index;
    QString text;
};
// The rows of a list answer: none for an empty answer; the whole answer when it has no "<br/>";
// otherwise the non-empty pieces between the "<br/>" separators.
QList<Row> SplitRows(const QString& answer);

// What a login answer means.
struct LoginAnswer {
    enum Kind { Failed, Good, Unreachable } kind;
    QString name; // the student's name, for a good login
};
LoginAnswer ReadLoginAnswer(const QString& answer);

struct ClassRow {
    QString key;  // the ClassKey
    QString name; // shown in the class list
};
// Empty when the row holds no ",".
std::optional<ClassRow> ReadClassRow(const QString& row);

struct ClassKey {
    QString groupId;
    QString classId;
};
// Empty when the key holds no ";"; parts after the second are ignored.
std::optional<ClassKey> ReadClassKey(const QString& key);

struct WeekRow {
    QString title;
    QString classId;
    QString weekId;
    QString status;
};
// Empty when the row has fewer than four fields.
std::optional<WeekRow> ReadWeekRow(const QString& row);

// The status field of a week row. The three that cannot be watched show a text in place of the
// watch button; every other status can be watched.
namespace WeekStatus {
inline constexpr QLatin1String CannotBeTaken{"1"};   // 不可以上
inline constexpr QLatin1String NothingToMakeUp{"4"}; // 沒有缺課
inline constexpr QLatin1String NotUploaded{"6"};     // 尚未上傳
// The lessons to make up, which the filter keeps.
inline constexpr QLatin1String MakeUps[] = {QLatin1String("2"), QLatin1String("3"), QLatin1String("5")};
} // namespace WeekStatus

// Every status but CannotBeTaken, NothingToMakeUp and NotUploaded can be watched.
bool IsWatchable(const QString& status);
// The filter for lessons that can be made up keeps WeekStatus::MakeUps.
bool CanBeMadeUp(const QString& status);

struct DiscRow {
    QString fileId;
    QString movieFile() const { return fileId + QStringLiteral(".mp4"); }
};
// Empty when the row has fewer than three fields or its second field is not a whole decimal number
// (digits only: no sign, blank, point or exponent), since the id names the file that is asked for.
std::optional<DiscRow> ReadDiscRow(const QString& row);

// Whether the whole text reads as a decimal number: an optional sign, digits with an optional
// decimal point, an optional exponent, blanks (spaces, tabs, line breaks) around it allowed.
bool IsNumeric(const QString& text);
// The decimal number at the start of the text, blanks skipped: sign, digits, fraction, exponent;
// 0 when there is none.
double LeadingNumber(const QString& text);
// A number as the client shows it: the shortest decimal text that reads back as the same number
// ("12", "-1", "0.5", "1e+20"), and "0" for zero of either sign.
QString NumberText(double value);

} // namespace Protocol
