// The class and week list: the class combo, the five week rows, the filter and the paging.
#include "mainwindow/frmMain.h"
#include "platform/Captions.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "service/Protocol.h"
#include "service/mWinhttp.h"
#include "startup/Module1.h"

#include <QFontMetrics>

using namespace Module1;

namespace {
// Five week rows make a page, and row n is row 0 moved down by n times 720 twips; row 4's line
// then runs from 5280 to 5355, just above the paging buttons at 5520.
const int kRows = 5;
const double kRowStep = 720;
// Below this no title is made smaller.
const double kSmallestTitleSize = 6;

// The title of a week row ends at its first ",".
QString weekTitle(const QString& row) {
    // A row with no "," is its own title, and a row that starts with "," has an empty one.
    return row.section(QLatin1Char(','), 0, 0);
}

// The status of a week row; a row of fewer than four fields has none and raises the run time's error.
QString weekStatus(const QString& row) {
    const std::optional<Protocol::WeekRow> week = Protocol::ReadWeekRow(row);
    if (!week)
        throw SubscriptOutOfRange();
    return week->status;
}

// The font size of a title by its length in the Traditional Chinese code page.
double titleSize(const QString& title) {
    // The limits count bytes, not characters: if each character takes two bytes, a title of 19
    // characters (38 bytes) gets 20 points and one of 20 characters (40 bytes) gets 14.
    const qsizetype bytes = CodePage::toAnsi(title).size();
    if (bytes <= 38)
        return 20;
    if (bytes <= 110)
        return 14;
    return 10;
}

// The size at which a title shows whole in its label: the size by its length, or, where the faces
// of this computer need more room than that size allows (a long word, more lines than the row
// holds), the largest half point below it at which the wrapped title fits.
double fittingTitleSize(const Label* label, const QString& title) {
    // The loop measures the title wrapped at the label's width in a box tall enough never to cut
    // it, and stops at the first half-point size whose lines fit both the label's width and its
    // height. Sizes are never measured at 6; a title that fits at no larger size returns exactly
    // 6, because starting sizes of 20, 14 and 10 all reach 6 in steps of 0.5.
    double size = titleSize(title);
    QFont font = label->font();
    for (; size > kSmallestTitleSize; size -= 0.5) {
        font.setPointSizeF(size);
        const QRect lines =
            QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, title);
        if (lines.width() <= label->width() && lines.height() <= label->height())
            break;
    }
    return size;
}

Image* rowPicture(QWidget* parent, const QString& name, double left, double top, double width, double height,
                  const QString& words, const QString& picture = QString()) {
    // Element 0 of a control array, placed, given its words and optional picture, and hidden until
    // a page shows it.
    auto* i = pictured(placed(new Image(parent, arrayName(name, 0)), left, top, width, height), words, picture);
    i->hide();
    return i;
}
} // namespace

void frmMain::createWeekControls() {
    picClass = placed(new PictureBox(this, QStringLiteral("picClass")), 0, 0, 12660, 6570);
    picClass->setBackColor(Qt::white);
    picClass->hide();

    imgGroupName = pictured(placed(new Image(picClass, QStringLiteral("imgGroupName")), 720, 280, 2040, 480),
                            QStringLiteral("班級名稱"));
    // cmbClass holds the names that are shown, and the hidden cmbClassID holds each name's key at
    // the same index, which chosenClassKey reads.
    cmbClass = placed(new ComboBox(picClass, QStringLiteral("cmbClass")), 2880, 240, 6975, 525);
    cmbClass->setFont(vbFont(QStringLiteral("新細明體"), 15.75));
    QPalette red = cmbClass->palette();
    red.setColor(QPalette::Text, Qt::red);
    red.setColor(QPalette::ButtonText, Qt::red);
    cmbClass->setPalette(red);
    cmbClassID = new ComboBox(this, QStringLiteral("cmbClassID"));
    cmbClassID->hide();
    lblPoint = placed(new Label(picClass, QStringLiteral("lblPoint")), 9960, 240, 2055, 495);
    lblPoint->setFont(vbFont(QStringLiteral("新細明體"), 15.75));
    lblPoint->setForeColor(Qt::red);
    lblPoint->setTransparent(true);
    imgLine0 = pictured(placed(new Image(picClass, QStringLiteral("imgLine0")), 0, 960, 12660, 75), QString(),
                        QStringLiteral("imgLine"));
    imgWeekName = pictured(placed(new Image(picClass, QStringLiteral("imgWeekName")), 600, 1155, 2040, 480),
                           QStringLiteral("課程內容"));
    imgGoBig = pictured(placed(new Image(picClass, QStringLiteral("imgGoBig")), 10200, 1140, 1995, 540),
                        QStringLiteral("我要補課"));
    imgLine1 = pictured(placed(new Image(picClass, QStringLiteral("imgLine1")), 0, 1680, 12660, 75), QString(),
                        QStringLiteral("imgLine"));

    // Row 0 of the week rows; rows 1 to 4 are loaded by CreateWeekRows.
    // A title takes the whole band between the line above its row and the row's own line, so that
    // the two lines of a long title fit.
    lblWeek[0] = placed(new Label(picClass, arrayName(QStringLiteral("lblWeek"), 0)), 600, 1755, 8055, 645);
    lblWeek[0]->setFont(vbFont(QStringLiteral("新細明體"), 20));
    lblWeek[0]->setForeColor(Qt::red);
    lblWeek[0]->setTransparent(true);
    lblWeek[0]->setWordWrap(true);
    lblWeekNote[0] = newCaption(picClass, arrayName(QStringLiteral("lblWeekNote"), 0), QStringLiteral("注意事項"),
                                {vbFont(QStringLiteral("標楷體"), 15.75, true, true), Qt::blue}, 8800, 1860);
    lblWeekNote[0]->setCursor(Qt::PointingHandCursor);
    lblWeekNote[0]->hide();
    // The make-up button and the three status pictures share one spot, and ShowWeekPage shows one
    // of the four per row; the button sits 20 twips lower than the others.
    lblGoSee[0] = rowPicture(picClass, QStringLiteral("lblGoSee"), 10320, 1860, 1620, 390, QStringLiteral("我要補課"),
                             QStringLiteral("imgGoUp"));
    lblGoSee[0]->setPointer(Qt::PointingHandCursor);
    lblCannot[0] =
        rowPicture(picClass, QStringLiteral("lblCannot"), 10320, 1840, 1620, 390, QStringLiteral("不可以上"));
    lblNotLack[0] =
        rowPicture(picClass, QStringLiteral("lblNotLack"), 10320, 1840, 1620, 390, QStringLiteral("沒有缺課"));
    lblNotUpload[0] =
        rowPicture(picClass, QStringLiteral("lblNotUpload"), 10320, 1840, 1620, 390, QStringLiteral("尚未上傳"));
    lblLine[0] = rowPicture(picClass, QStringLiteral("lblLine"), 0, 2400, 12375, 75, QString());
    // This comes after every row-0 element is made, because it connects lblWeekNote[0] and
    // lblGoSee[0].
    connectWeekRow(0);

    cmdPrevious = pictured(placed(new Image(picClass, QStringLiteral("cmdPrevious")), 480, 5520, 2325, 855),
                           QStringLiteral("上一頁"));
    cmdPrevious->setPointer(Qt::PointingHandCursor);
    cmdNext = pictured(placed(new Image(picClass, QStringLiteral("cmdNext")), 3120, 5520, 2325, 855),
                       QStringLiteral("下一頁"));
    cmdNext->setPointer(Qt::PointingHandCursor);
    lblPages = placed(new Label(picClass, QStringLiteral("lblPages")), 5760, 5640, 2775, 495);
    lblPages->setFont(vbFont(QStringLiteral("新細明體"), 14.25));
    lblPages->setForeColor(QColor(255, 128, 128));
    lblPages->setTransparent(true);
    chkShowOK = placed(new CheckBox(picClass, QStringLiteral("chkShowOK")), 8760, 5700, 300, 300);
    // Starts checked, so at first only the weeks that can be made up are listed.
    chkShowOK->setValue(1);
    imgShowOK = pictured(placed(new Image(picClass, QStringLiteral("imgShowOK")), 9080, 5700, 3750, 450),
                         QStringLiteral("只顯示可補的課程"));

    // When chooseClassByCode sets the list index, any exception from the handler is stored, and
    // chooseClassByCode rethrows it once setListIndex has returned. On a click by the student,
    // only a VbError is caught and shown.
    Forms::onEvent(cmbClass, &ComboBox::Click, this, [this] {
        if (classChoiceByCode_) {
            try {
                cmbClass_Click();
            } catch (...) {
                classChoiceError_ = std::current_exception();
            }
            return;
        }
        try {
            cmbClass_Click();
        } catch (const VbError& e) {
            ShowHandlerError(e.description());
        }
    });
    Forms::onEvent(chkShowOK, &CheckBox::Click, this, &frmMain::chkShowOK_Click);
    Forms::onEvent(imgShowOK, &Image::Click, this, &frmMain::imgShowOK_Click);
    Forms::onEvent(cmdNext, &Image::Click, this, &frmMain::cmdNext_Click);
    Forms::onEvent(cmdPrevious, &Image::Click, this, &frmMain::cmdPrevious_Click);
}

// The events of week row i.
void frmMain::connectWeekRow(int index) {
    // lblGoSee[index] may be missing if its load failed: connectGoSeePress then returns, and the
    // check below skips its click. lblWeekNote[index] is used unchecked, so callers pass only rows
    // whose note is loaded.
    connectGoSeePress(index);
    Forms::onEvent(lblWeekNote[index], &Label::Click, this, [this, index] { lblWeekNote_Click(index); });
    if (lblGoSee[index])
        Forms::onEvent(lblGoSee[index], &Image::Click, this, [this, index] { lblGoSee_Click(index); });
}

void frmMain::CreateWeekRows() {
    for (int n = 1; n < kRows; ++n) {
        const double top = kRowStep * n;
        // Each element on its own: one that cannot be loaded is skipped.
        auto load = [&](auto& array) {
            try {
                if (array[n])
                    throw VbError(360, QStringLiteral("物件已載入"));
                array[n] = loadElement(array[0], n);
                array[n]->MoveTo(array[0]->Left(), array[0]->Top() + top);
            } catch (const VbError&) {
            }
        };
        load(lblWeek);
        // Only the title is shown here; the line, button, status pictures and note are shown row
        // by row by ShowWeekPage.
        if (lblWeek[n])
            lblWeek[n]->show();
        load(lblLine);
        load(lblGoSee);
        load(lblNotLack);
        load(lblCannot);
        load(lblNotUpload);
        load(lblWeekNote);
        // Only with the note loaded, since connectWeekRow uses it without a check.
        if (lblWeekNote[n])
            connectWeekRow(n);
    }
}

// Titles are blanked rather than hidden; every other element is hidden. The null checks cover
// elements that CreateWeekRows could not load.
void frmMain::ClearWeekRows() {
    for (int i = 0; i < kRows; ++i) {
        if (lblWeek[i])
            lblWeek[i]->setCaption(QString());
        for (QWidget* w : std::initializer_list<QWidget*>{lblLine[i], lblGoSee[i], lblNotUpload[i], lblCannot[i],
                                                          lblNotLack[i], lblWeekNote[i]})
            if (w)
                w->hide();
    }
}

QString frmMain::chosenClassKey() const {
    return cmbClassID->List(cmbClass->ListIndex());
}

// The flag is cleared on both paths. A stored handler error is taken out of classChoiceError_
// before it is rethrown, so it cannot surface again on a later choice.
void frmMain::chooseClassByCode(int index) {
    classChoiceByCode_ = true;
    classChoiceError_ = nullptr;
    try {
        cmbClass->setListIndex(index);
    } catch (...) {
        classChoiceByCode_ = false;
        throw;
    }
    classChoiceByCode_ = false;
    if (classChoiceError_)
        std::rethrow_exception(std::exchange(classChoiceError_, nullptr));
}

void frmMain::cmbClass_Click() {
    // The rows and both panels are cleared before the checks, so no choice, or a click while the
    // list is filling, leaves an empty list.
    ClearWeekRows();
    picWeekNote->hide();
    picPoint->hide();
    if (cmbClass->ListIndex() == -1 || FillingClassList)
        return;
    ShowClassPoints();
    const std::optional<Protocol::ClassKey> key = Protocol::ReadClassKey(chosenClassKey());
    if (!key)
        return;
    FetchWeekRows(*key);
    if (!rebuildWeekFilter())
        return;
    // The page is reset only when rebuildWeekFilter returns true.
    CurrentPage = 1;
}

QString frmMain::FetchWeekRows(const Protocol::ClassKey& key) {
    // List0 is emptied before the request, so a request that throws leaves no stale weeks behind.
    // The random keys are reseeded before RandomKey is read for the URL.
    List0.Clear();
    Protocol::ReseedRandomKeys();
    const QString answer = mWinhttp::HttpGet(
        Protocol::ClassList2Url(ServerHost, student(), key.groupId, key.classId, Protocol::RandomKey()));
    for (const Protocol::Row& row : Protocol::SplitRows(answer))
        List0.AddItem(row.text);
    return answer;
}

// List1 anew from List0 and page 1 drawn; a row of fewer than four fields stops it with an error
// while the filter is on.
bool frmMain::rebuildWeekFilter() {
    picWeekNote->hide();
    picPoint->hide();
    List1.Clear();
    // Because || short-circuits, weekStatus, and its error, is reached only while the filter is
    // on.
    const bool onlyMakeUps = chkShowOK->Value() != 0;
    for (const QString& row : List0.Items())
        if (!onlyMakeUps || Protocol::CanBeMadeUp(weekStatus(row)))
            List1.AddItem(row);
    return ShowWeekPage(1);
}

void frmMain::chkShowOK_Click() {
    try {
        if (!rebuildWeekFilter())
            return;
        CurrentPage = 1;
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    }
}

void frmMain::imgShowOK_Click() {
    // Any value other than 1 becomes 1, and 1 becomes 0.
    chkShowOK->setValue(chkShowOK->Value() == 1 ? 0 : 1);
}

bool frmMain::ShowWeekPage(short page) {
    try {
        ClearWeekRows();
        const int rows = List1.ListCount();
        // Integer division truncates toward zero: 0 rows give (−1)/5 + 1 = 1 page, 5 rows give 1,
        // 6 give 2, and 11 give 3. The count is kept in lblPages->Tag for cmdNext_Click.
        const int pages = (rows - 1) / kRows + 1;
        lblPages->Tag = QString::number(pages);
        const bool paged = pages > 1;
        lblPages->setVisible(paged);
        cmdPrevious->setVisible(paged);
        cmdNext->setVisible(paged);
        lblPages->setCaption(QStringLiteral("第%1頁，共%2頁").arg(page).arg(pages));
        for (int i = 0; i < kRows; ++i) {
            // k indexes List1. For example, page 3 of 11 rows covers k = 10 to 14, and the loop
            // stops after k = 10.
            const int k = (page - 1) * kRows + i;
            if (k > rows - 1)
                break;
            const QString row = List1.List(k);
            const QString title = weekTitle(row);
            lblWeek[i]->setFontSize(fittingTitleSize(lblWeek[i], title));
            lblWeek[i]->setCaption(title);
            lblGoSee[i]->Tag = row;
            const QString status = weekStatus(row);
            // Each of the three statuses shows its own picture; any other status shows the make-up
            // button.
            if (status == Protocol::WeekStatus::CannotBeTaken) {
                lblCannot[i]->show();
            } else if (status == Protocol::WeekStatus::NothingToMakeUp) {
                lblNotLack[i]->show();
            } else if (status == Protocol::WeekStatus::NotUploaded) {
                lblNotUpload[i]->show();
            } else {
                lblGoSee[i]->show();
                lblNotUpload[i]->hide();
            }
            lblLine[i]->show();
            if (ShowWeekNotes)
                lblWeekNote[i]->show();
        }
    } catch (const VbError& e) {
        // Rows drawn before the error stay on screen. The result is whether the form is still
        // loaded, so the callers reset the page only then.
        ShowHandlerError(e.description());
        return IsLoaded();
    }
    return true;
}

void frmMain::cmdNext_Click() {
    try {
        picWeekNote->hide();
        picPoint->hide();
        // Tag holds the page count set by ShowWeekPage. For example, on page 3 of 3 nothing
        // happens.
        if (Protocol::LeadingNumber(lblPages->Tag) > CurrentPage) {
            ++CurrentPage;
            ShowWeekPage(CurrentPage);
        }
    } catch (...) {
        // Any exception is swallowed here, and the mouse pointer is set back to the default.
        Screen::setMousePointer(MousePointer::vbDefault);
    }
}

void frmMain::cmdPrevious_Click() {
    try {
        picWeekNote->hide();
        picPoint->hide();
        if (CurrentPage > 1) {
            --CurrentPage;
            ShowWeekPage(CurrentPage);
        }
    } catch (...) {
        Screen::setMousePointer(MousePointer::vbDefault);
    }
}
