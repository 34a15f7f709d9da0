// The balance of the chosen class, the re-check of a week against a fresh week list, and the
// week-notes panel.
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/VbError.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

using namespace Module1;

void frmMain::createNotesControls() {
    // Placed over the week rows; the layout follows the class panel's size.
    picWeekNote = placed(new PictureBox(picClass, QStringLiteral("picWeekNote")), 120, 960, 12660, 4770);
    picWeekNote->hide();
    imgWeekNote = placed(new Image(picWeekNote, QStringLiteral("imgWeekNote")), 0, 0, 12660, 4770);
    imgWeekNote->setStretch(true);
    pictured(imgWeekNote);
    txtWeekNote = placed(new MultiLineTextBox(picWeekNote, QStringLiteral("txtWeekNote")), 600, 360, 11295, 4145);
    txtWeekNote->setFrameShape(QFrame::NoFrame);
    txtWeekNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtWeekNote->setFont(vbFont(QStringLiteral("標楷體"), 14.25));
    QPalette navy = txtWeekNote->palette();
    navy.setColor(QPalette::Text, vbColor(0x800000));
    txtWeekNote->setPalette(navy);
    picWeekNoteClose = placed(new Image(picWeekNote, QStringLiteral("picWeekNoteClose")), 12040, 80, 420, 465);
    picWeekNoteClose->setStretch(true);
    pictured(picWeekNoteClose);
    picWeekNoteClose->setPointer(Qt::PointingHandCursor);

    connect(picWeekNoteClose, &Image::Click, this, &frmMain::picWeekNoteClose_Click);
}

void frmMain::ShowClassPoints() {
    lblPoint->setCaption(QString());
    lblPoint->Tag.clear();
    const std::optional<Protocol::ClassKey> key = Protocol::ReadClassKey(chosenClassKey());
    if (!key)
        return;
    const QString answer = mWinhttp::HttpGet(Protocol::GetClassPointUrl(
        ServerHost, student(), key->classId, Protocol::RandomKey()));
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
        rebuildWeekFilter();
        ShowWeekPage(page);
    } catch (const VbError& e) {
        MsgBoxW(e.description(), MsgStyle::vbCritical, QStringLiteral("rivadi"));
    }
    return found;
}

void frmMain::lblWeekNote_Click(int index) {
    try {
        const std::optional<Protocol::WeekRow> week = Protocol::ReadWeekRow(lblGoSee[index]->Tag);
        if (!week)
            throw SubscriptOutOfRange();
        QString notes = mWinhttp::HttpGet(
            Protocol::GetClassWeekNoteUrl(ServerHost, week->classId, week->weekId, Protocol::RandomKey()));
        notes.replace(QLatin1String("<br/>"), QLatin1String("\r\n"), Qt::CaseSensitive);
        txtWeekNote->setText(notes);
        picWeekNote->show();
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
}

void frmMain::picWeekNoteClose_Click() {
    picWeekNote->hide();
}
