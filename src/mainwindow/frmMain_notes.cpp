// The week-notes panel.
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/VbError.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

using namespace Module1;

// The notes panel is made as a child of the class panel and stays hidden until a week's notes are
// fetched. The image is stretched over the whole panel as its background, and the text box sits
// inset inside it.
void frmMain::createNotesControls() {
    // Placed over the week rows; the layout follows the class panel's size.
    picWeekNote = placed(new PictureBox(picClass, QStringLiteral("picWeekNote")), 120, 960, 12660, 4770);
    // Only lblWeekNote_Click shows the panel, after it has filled the text.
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

    // The close image only hides the panel. The text stays until the next fetch overwrites it.
    Forms::onEvent(picWeekNoteClose, &Image::Click, this, &frmMain::picWeekNoteClose_Click);
}

void frmMain::lblWeekNote_Click(int index) {
    try {
        // The Tag of the clicked label carries the week row. A Tag that cannot be read raises
        // SubscriptOutOfRange, so the catch below reports it and the panel is not shown.
        const std::optional<Protocol::WeekRow> week = Protocol::ReadWeekRow(lblGoSee[index]->Tag);
        if (!week)
            throw SubscriptOutOfRange();
        QString notes = mWinhttp::HttpGet(
            Protocol::GetClassWeekNoteUrl(ServerHost, week->classId, week->weekId, Protocol::RandomKey()));
        // The server's line breaks arrive as "<br/>" and become CRLF for the text box. The match
        // is case-sensitive, so "<BR/>" would stay as it is.
        notes.replace(QLatin1String("<br/>"), QLatin1String("\r\n"), Qt::CaseSensitive);
        txtWeekNote->setText(notes);
        // The panel is shown only when the fetch and the text both succeed. A VbError on the way
        // leaves it as it was.
        picWeekNote->show();
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
}

void frmMain::picWeekNoteClose_Click() {
    picWeekNote->hide();
}
