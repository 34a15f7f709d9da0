// The class points and the week re-check: the balance of the chosen class, and the week rows asked
// again before a lesson starts.
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/VbError.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

using namespace Module1;

void frmMain::ShowClassPoints() {
    lblPoint->setCaption(QString());
    lblPoint->Tag.clear();
    const std::optional<Protocol::ClassKey> key = Protocol::ReadClassKey(chosenClassKey());
    if (!key)
        return;
    const QString answer =
        mWinhttp::HttpGet(Protocol::GetClassPointUrl(ServerHost, student(), key->classId, Protocol::RandomKey()));
    // The balance shows as the number that the points prompt acts on: " 3" as 3, and a number beyond
    // the range of numbers ("1e309") as none, 0.
    const QString points = Protocol::NumberText(Protocol::IsNumeric(answer) ? Protocol::LeadingNumber(answer) : 0);
    lblPoint->setCaption(QStringLiteral("(剩") + points + QStringLiteral("點)"));
    lblPoint->Tag = points;
}

bool frmMain::LoadWeekList(const QString& weekId) {
    const short page = CurrentPage;
    bool found = false;
    try {
        if (!Protocol::IsNumeric(weekId))
            return false;
        const std::optional<Protocol::ClassKey> key = Protocol::ReadClassKey(chosenClassKey());
        if (!key)
            return false;
        if (FetchWeekRows(*key).isEmpty())
            return false;
        const double wanted = Protocol::LeadingNumber(weekId);
        for (const QString& row : List0.Items()) {
            const std::optional<Protocol::WeekRow> week = Protocol::ReadWeekRow(row);
            if (week && Protocol::LeadingNumber(week->weekId) == wanted && Protocol::IsWatchable(week->status))
                found = true;
        }
        // A page that reports an error may let the window go; the caller looks whether it did.
        if (rebuildWeekFilter())
            ShowWeekPage(page);
    } catch (const VbError& e) {
        MsgBoxW(e.description(), MsgStyle::vbCritical, QStringLiteral("rivadi"));
    }
    return found;
}
