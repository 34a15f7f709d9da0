// What the windows rely on of the control kit: when its events come, and the copies of a
// control array's first element.
#include "TestSupport.h"
#include "platform/BuildSettings.h"
#include "platform/Captions.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Notes the names of the control's mouse events as they come.
template <class W> W* recorded(W* control, QStringList& seen) {
    // Click is wired for every kind. DblClick, and MouseDown with MouseUp, are wired only when the
    // class has them, checked at compile time. The lambdas hold seen by reference, so the list
    // must outlive the control.
    QObject::connect(control, &W::Click, [&seen] { seen << QStringLiteral("Click"); });
    if constexpr (requires { &W::DblClick; })
        QObject::connect(control, &W::DblClick, [&seen] { seen << QStringLiteral("DblClick"); });
    if constexpr (requires { &W::MouseDown; }) {
        QObject::connect(control, &W::MouseDown, [&seen] { seen << QStringLiteral("MouseDown"); });
        // MouseUp is wired under the MouseDown check alone.
        QObject::connect(control, &W::MouseUp, [&seen] { seen << QStringLiteral("MouseUp"); });
    }
    return control;
}
} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Resets the build settings, which are shared across the process, before any control is made.
    void initTestCase() { buildSettings() = defaultBuildSettings(); }

    // Each row gives the text before, the keys typed, the text set afterwards and the Change
    // count. Typing "ab" gives 2, one per key.
    void textBoxChangeOnlyOnARealChange_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("changes");
        QTest::newRow("typed") << ""
                               << "ab" << QString() << 2;
        QTest::newRow("set to another text") << "ab"
                                             << ""
                                             << "abc" << 1;
        QTest::newRow("set to the same text") << "ab"
                                              << ""
                                              << "ab" << 0;
        QTest::newRow("empty set empty") << ""
                                         << ""
                                         << "" << 0;
        QTest::newRow("emptied") << "ab"
                                 << ""
                                 << "" << 1;
    }
    void textBoxChangeOnlyOnARealChange() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, set);
        QFETCH(int, changes);
        QWidget parent;
        TextBox box(&parent, QStringLiteral("txt"));
        box.setText(before);
        QSignalSpy spy(&box, &TextBox::Change);
        QTest::keyClicks(&box, typed);
        // A null set means there is no setText call, while "" empties the box; that is what
        // separates the "typed" row from the "emptied" row.
        if (!set.isNull())
            box.setText(set);
        QCOMPARE(spy.count(), changes);
    }

    // KeyPress passes the key by reference. A handler that sets it to 0 swallows the key, with no
    // text and no Change; 'B' turns the typed a into "B".
    void keyPressByReference_data() {
        QTest::addColumn<int>("replacement"); // -1: the key passes unchanged
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("unchanged") << -1 << "a" << 1;
        QTest::newRow("set to 0") << 0 << "" << 0;
        QTest::newRow("set to another key") << int('B') << "B" << 1;
    }
    void keyPressByReference() {
        QFETCH(int, replacement);
        QFETCH(QString, text);
        QFETCH(int, changes);
        QWidget parent;
        TextBox box(&parent, QStringLiteral("txt"));
        int seen = 0;
        connect(&box, &TextBox::KeyPress, [&](int& key) {
            seen = key;
            if (replacement >= 0)
                key = replacement;
        });
        QSignalSpy spy(&box, &TextBox::Change);
        QTest::keyClick(&box, Qt::Key_A, Qt::NoModifier);
        // The handler sees the character code 'a' (97) for Key_A with no modifier, not the Qt key
        // code.
        QCOMPARE(seen, int('a'));
        QCOMPARE(box.Text(), text);
        QCOMPARE(spy.count(), changes);
    }

    void enterComesAsThirteenAndIsNeverEntered() {
        QWidget parent;
        TextBox box(&parent, QStringLiteral("txt"));
        box.setText(QStringLiteral("12"));
        int seen = 0;
        connect(&box, &TextBox::KeyPress, [&](int& key) { seen = key; });
        QTest::keyClick(&box, Qt::Key_Return);
        // Return reaches KeyPress as 13 and is not inserted, so the text stays "12".
        QCOMPARE(seen, 13);
        QCOMPARE(box.Text(), QStringLiteral("12"));
    }

    void comboBoxClick() {
        QWidget parent;
        ComboBox combo(&parent, QStringLiteral("cmb"));
        QSignalSpy spy(&combo, &ComboBox::Click);
        combo.AddItem(QStringLiteral("a"));
        combo.AddItem(QStringLiteral("b"));
        // Click comes only when the index changes: setting 1 twice counts 1, and going to -1 makes
        // it 2.
        QCOMPARE(combo.ListIndex(), -1); // adding chooses nothing
        QCOMPARE(spy.count(), 0);
        combo.setListIndex(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(combo.Text(), QStringLiteral("b"));
        combo.setListIndex(1);
        QCOMPARE(spy.count(), 1);
        combo.AddItem(QStringLiteral("c")); // keeps the choice
        QCOMPARE(combo.ListIndex(), 1);
        combo.setListIndex(-1);
        QCOMPARE(spy.count(), 2);
        // Choosing 0 and then clearing raise one Click between them: the count goes from 2 to 3,
        // and the index is -1 again.
        combo.setListIndex(0);
        combo.Clear();
        QCOMPARE(spy.count(), 3);
        QCOMPARE(combo.ListIndex(), -1);
        // With the list empty, both setting index 0 and reading item 0 throw VbError.
        QVERIFY_THROWS_EXCEPTION(VbError, combo.setListIndex(0));
        QVERIFY_THROWS_EXCEPTION(VbError, combo.List(0));
    }

    void doubleClickIsOneClickAndADblClick_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("events");
        // For these kinds the second press comes as DblClick in place of a second MouseDown, but
        // its release still comes as MouseUp.
        const QStringList mouse{"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"};
        for (const char* kind : {"Label", "PictureBox", "Image"})
            QTest::newRow(kind) << kind << mouse;
        QTest::newRow("OptionButton") << "OptionButton" << QStringList{"Click", "DblClick"};
        // A command button and a check box have no DblClick: the second press is a click too.
        for (const char* kind : {"CommandButton", "CheckBox"})
            QTest::newRow(kind) << kind << QStringList{"Click", "Click"};
    }
    // Double-clicked through the window, as the window system delivers it: press, release, press
    // (the double-click), release.
    void doubleClickIsOneClickAndADblClick() {
        QFETCH(QString, kind);
        QFETCH(QStringList, events);
        QWidget top;
        top.resize(300, 200);
        QStringList seen;
        QWidget* control = nullptr;
        if (kind == QLatin1String("Label"))
            control = recorded(new Label(&top, kind, kind), seen);
        else if (kind == QLatin1String("PictureBox"))
            control = recorded(new PictureBox(&top, kind), seen);
        else if (kind == QLatin1String("Image"))
            control = recorded(new Image(&top, kind), seen);
        else if (kind == QLatin1String("CommandButton"))
            control = recorded(new CommandButton(&top, kind, kind), seen);
        else if (kind == QLatin1String("CheckBox"))
            control = recorded(new CheckBox(&top, kind, kind), seen);
        else
            control = recorded(new OptionButton(&top, kind, kind), seen);
        control->setGeometry(20, 20, 120, 40);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // The point is in top's coordinates, since the control's parent is top.
        QTest::mouseDClick(top.windowHandle(), Qt::LeftButton, {}, control->geometry().center());
        QCOMPARE(seen, events);
        // Ticked by the first press, cleared by the second.
        if (const auto* box = qobject_cast<CheckBox*>(control))
            QCOMPARE(box->Value(), 0);
    }

    // Whatever a handler raises ends it there and shows its text as a handler error: the default
    // pointer, the critical icon, the application title. Nothing passes on into Qt's event handling.
    void handlerErrorIsShown_data() {
        // kind picks what the handler throws: 0 a VbError, 1 std::bad_alloc, 2 std::runtime_error,
        // 3 an int. The shown text is the error's message, its what() text, or a fixed text for
        // the int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the forms' error") << 0 << "無效的程序呼叫或引數";
        QTest::newRow("out of memory") << 1 << "std::bad_alloc";
        QTest::newRow("another standard error") << 2 << "磁碟已滿";
        QTest::newRow("anything else") << 3 << "發生未預期的錯誤";
    }
    void handlerErrorIsShown() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        FakeMessageBox box;
        QWidget top;
        auto* button = new CommandButton(&top, QStringLiteral("cmd"), QStringLiteral("cmd"));
        button->setGeometry(10, 10, 100, 30);
        bool after = false;
        // Every case throws, so after stays false unless the handler ran on past its throw.
        Forms::onEvent(button, &CommandButton::Click, &top, [&] {
            switch (kind) {
            case 0:
                throw VbError(5, QStringLiteral("無效的程序呼叫或引數"));
            case 1:
                throw std::bad_alloc();
            case 2:
                throw std::runtime_error("磁碟已滿");
            default:
                throw 42;
            }
            after = true;
        });
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // The hourglass is set first, so the last check shows that showing the error resets the
        // pointer.
        Screen::setMousePointer(MousePointer::vbHourglass);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!after);
        QCOMPARE(box.shown().size(), 1);
        QCOMPARE(box.shown().at(0).prompt, shown);
        QCOMPARE(box.shown().at(0).style, MsgStyle::vbCritical);
        // An empty title here means the box uses the application title.
        QCOMPARE(box.shown().at(0).title, QString());
        QCOMPARE(Screen::mousePointer(), MousePointer::vbDefault);
    }

    // The student's pick from the list raises Click once, also for the item that is chosen already.
    void comboBoxPickRaisesClickOnce() {
        QWidget top;
        ComboBox combo(&top, QStringLiteral("cmb"));
        combo.AddItem(QStringLiteral("a"));
        combo.AddItem(QStringLiteral("b"));
        combo.setListIndex(1);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QSignalSpy spy(&combo, &ComboBox::Click);
        combo.showPopup();
        // Enter on the item already chosen still counts one Click and keeps index 1.
        QTest::keyClick(combo.view(), Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(combo.ListIndex(), 1);
        combo.showPopup();
        // Up moves from b to a, and Enter picks it: the second Click and index 0.
        QTest::keyClick(combo.view(), Qt::Key_Up);
        QTest::keyClick(combo.view(), Qt::Key_Return);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(combo.ListIndex(), 0);
    }

    void labelAndCheckBoxRaiseOnlyOnAChange() {
        QWidget parent;
        Label label(&parent, QStringLiteral("lbl"), QStringLiteral("a"));
        QSignalSpy changes(&label, &Label::Change);
        label.setCaption(QStringLiteral("a"));
        QCOMPARE(changes.count(), 0);
        label.setCaption(QStringLiteral("b"));
        QCOMPARE(changes.count(), 1);
        CheckBox box(&parent, QStringLiteral("chk"));
        // Set before the spy starts, so this change is not counted.
        box.setValue(1);
        QSignalSpy clicks(&box, &CheckBox::Click);
        box.setValue(1);
        QCOMPARE(clicks.count(), 0);
        box.setValue(0);
        QCOMPARE(clicks.count(), 1);
    }

    // An AutoSize label fits its text. One in a panel that is not on the screen measures the text
    // when it is shown or when its size is asked for, not before; a place set meanwhile stays.
    void autoSizeLabelMeasuresWhenNeeded_data() {
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<bool>("sizeAsked");
        QTest::newRow("panel on the screen") << true << false;
        QTest::newRow("hidden panel, then shown") << false << false;
        QTest::newRow("hidden panel, size asked") << false << true;
    }
    void autoSizeLabelMeasuresWhenNeeded() {
        QFETCH(bool, panelShown);
        QFETCH(bool, sizeAsked);
        QWidget window;
        window.resize(600, 200);
        auto* panel = new QWidget(&window);
        panel->setVisible(panelShown);
        window.show();
        // 300 twips come out at 20 pixels, which is the unmeasured size the checks expect; left
        // 450 twips and top 150 twips come out at (30,10).
        auto* label = placed(new Label(panel, QStringLiteral("lblPanel")), 150, 150, 300, 300);
        label->show();
        label->setFont(vbFont(QStringLiteral("新細明體"), 18));
        label->setAutoSize(true);
        label->setCaption(QStringLiteral("請洽詢補習班。"));
        const QSize fitted = label->sizeHint();
        QVERIFY(fitted.width() > 20);
        // On the screen the label fits its text at once; in a hidden panel it keeps its placed
        // 20x20.
        QCOMPARE(label->size(), panelShown ? fitted : QSize(20, 20));
        if (sizeAsked) {
            // Asking for Width or Height measures the text even in a hidden panel, so the size
            // then fits.
            QCOMPARE(label->Width(), Twips::fromPixels(fitted.width()));
            QCOMPARE(label->Height(), Twips::fromPixels(fitted.height()));
            QCOMPARE(label->size(), fitted);
        }
        label->setLeft(450);
        // Neither a move to another place nor a copy of a control array measures the text.
        label->MoveTo(450, 150);
        // The element 0 label stays at 20x20 when unmeasured, but its copy reports the fitted
        // width.
        Label* copy = loadElement(label, 1);
        if (!panelShown && !sizeAsked)
            QCOMPARE(label->size(), QSize(20, 20));
        QCOMPARE(copy->Width(), Twips::fromPixels(fitted.width()));
        QCOMPARE(copy->Left(), 450.0);
        panel->show();
        // Showing the panel measures the text; the place set while it was hidden stays at 450
        // twips, 30 pixels.
        QCOMPARE(label->size(), fitted);
        QCOMPARE(label->Width(), Twips::fromPixels(fitted.width()));
        QCOMPARE(label->Left(), 450.0);
        QCOMPARE(label->geometry().topLeft(), QPoint(30, 10));
    }

    // A caption of the kit: transparent, in its style's font, colour and alignment, at its design
    // place, its size its text's; measured when needed, or as it is made when its style says so.
    void captionTakesItsStyle_data() {
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("measuredAtOnce");
        QTest::newRow("plain") << false << int(Qt::AlignLeft | Qt::AlignTop) << false;
        QTest::newRow("coloured, centred, measured at once") << true << int(Qt::AlignHCenter | Qt::AlignTop) << true;
    }
    void captionTakesItsStyle() {
        QFETCH(bool, coloured);
        QFETCH(int, alignment);
        QFETCH(bool, measuredAtOnce);
        QWidget window;
        auto* panel = new QWidget(&window);
        panel->hide();
        window.show();
        CaptionStyle style{vbFont(QStringLiteral("新細明體"), 18)};
        if (coloured)
            style.foreColor = QColor(Qt::red);
        style.alignment = Qt::Alignment(alignment);
        style.measuredAtOnce = measuredAtOnce;
        Label* c = newCaption(panel, QStringLiteral("lblNote"), QStringLiteral("請洽詢補習班。"), style, 600, 1080);
        // A plain label gives the default text colour to compare the uncoloured caption with.
        const Label plain(nullptr, QStringLiteral("plain"));
        QCOMPARE(c->objectName(), QStringLiteral("lblNote"));
        QCOMPARE(c->font(), style.font);
        QCOMPARE(c->palette().color(QPalette::WindowText),
                 coloured ? QColor(Qt::red) : plain.palette().color(QPalette::WindowText));
        QVERIFY(!c->autoFillBackground());
        QCOMPARE(int(c->alignment()), alignment);
        QVERIFY(c->AutoSize());
        const QSize fitted = c->sizeHint();
        // Before anything asks for its size, the caption fits only when its style measures at
        // once; the Width call below measures it, so the last check holds in both rows.
        QCOMPARE(c->size() == fitted, measuredAtOnce);
        QCOMPARE(c->Left(), 600.0);
        QCOMPARE(c->Top(), 1080.0);
        QCOMPARE(c->Width(), Twips::fromPixels(fitted.width()));
        QCOMPARE(c->size(), fitted);
    }

    // A picture given to be decoded later is decoded once, when the control is first painted or
    // its picture asked for; an image that does not stretch has the picture's size before that.
    void pictureDecodedWhenFirstNeeded_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("painted"); // else the picture is asked for
        // 1500x750 twips come out at 100x50 pixels. Only an image that does not stretch takes the
        // 40x30 it was given before decoding.
        QTest::addColumn<QSize>("size");   // of the control, before the picture is decoded
        QTest::newRow("image, painted") << "image" << false << true << QSize(40, 30);
        QTest::newRow("image, asked") << "image" << false << false << QSize(40, 30);
        QTest::newRow("stretched image") << "image" << true << true << QSize(100, 50);
        QTest::newRow("copy of an image") << "copy" << false << true << QSize(100, 50);
        QTest::newRow("picture box, painted") << "box" << false << true << QSize(100, 50);
        QTest::newRow("picture box, asked") << "box" << false << false << QSize(100, 50);
    }
    void pictureDecodedWhenFirstNeeded() {
        QFETCH(QString, control);
        QFETCH(bool, stretch);
        QFETCH(bool, painted);
        QFETCH(QSize, size);
        QWidget window;
        window.resize(300, 200);
        int decodes = 0;
        // Counts the decodes; each one makes a 40x30 red pixmap.
        const auto decode = [&decodes] {
            ++decodes;
            QPixmap p(40, 30);
            p.fill(Qt::red);
            return p;
        };
        QWidget* shown = nullptr;
        std::function<QPixmap()> picture;
        if (control == QLatin1String("box")) {
            auto* box = placed(new PictureBox(&window, QStringLiteral("picBox")), 0, 0, 1500, 750);
            box->setPictureDue(decode);
            shown = box;
            picture = [box] { return box->Picture(); };
        } else {
            // An array name, so that loadElement can copy the image.
            auto* image = placed(new Image(&window, arrayName(QStringLiteral("img"), 0)), 0, 0, 1500, 750);
            image->setStretch(stretch);
            image->setPictureDue(QSize(40, 30), decode);
            if (control == QLatin1String("copy")) {
                // Element 0 is hidden, so only the copy is painted; the copy takes the placed size
                // 100x50, not the picture's.
                image->hide();
                image = loadElement(image, 1);
                image->Move(0, 0, 1500, 750);
                image->show();
            }
            shown = image;
            picture = [image] { return image->Picture(); };
        }
        QCOMPARE(shown->size(), size);
        QCOMPARE(decodes, 0);
        if (painted) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QImage grabbed = shown->grab().toImage();
            // A red pixel means the decoded picture was painted, and decoding happened once, at
            // the paint.
            QCOMPARE(grabbed.pixelColor(5, 5), QColor(Qt::red));
            QCOMPARE(decodes, 1);
        }
        // Asked for twice, and the count stays at 1, so the decoded picture is kept.
        QCOMPARE(picture().size(), QSize(40, 30));
        QCOMPARE(picture().size(), QSize(40, 30));
        QCOMPARE(decodes, 1);
    }

    void multiLineTextKeepsItsLineBreaks() {
        QWidget parent;
        MultiLineTextBox box(&parent, QStringLiteral("txt"));
        // The CRLF makes two blocks, and Text() gives CRLF back, not a bare LF.
        box.setText(QStringLiteral("a\r\nb"));
        QCOMPARE(box.document()->blockCount(), 2);
        QCOMPARE(box.Text(), QStringLiteral("a\r\nb"));
    }

    void loadedElementsCopyElementZero() {
        QWidget parent;
        auto* zero = placed(new Label(&parent, arrayName(QStringLiteral("lblWeek"), 0), QStringLiteral("x")), 600, 1800,
                            8055, 525);
        zero->setFont(vbFont(QStringLiteral("標楷體"), 15.75, true, true));
        zero->setForeColor(Qt::red);
        zero->setWordWrap(true);
        zero->setCursor(Qt::PointingHandCursor);
        // Made after element 0, so it comes later in the parent's child list.
        auto* front = new QWidget(&parent); // a panel created after element 0
        Label* one = loadElement(zero, 1);
        QCOMPARE(one->objectName(), QStringLiteral("lblWeek(1)"));
        QVERIFY(one->isHidden());
        QCOMPARE(one->parentWidget(), &parent);
        QCOMPARE(one->FontSize(), 15.75);
        QVERIFY(one->font().underline());
        QCOMPARE(one->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(one->wordWrap());
        QCOMPARE(one->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(one->Width(), 8055.0);
        // Stacked below the panels that stand in front of element 0.
        const QObjectList& order = parent.children();
        // A lower index in the child list stacks lower, so the copy stays behind the panel.
        QVERIFY(order.indexOf(one) < order.indexOf(front));

        auto* img = placed(new Image(&parent, arrayName(QStringLiteral("lblGoSee"), 0)), 10320, 1860, 1620, 390);
        img->Words = QStringLiteral("我要補課");
        img->Tag = QStringLiteral("row");
        // Index 3 is loaded with 1 and 2 never loaded; the copy keeps Words and the height of 390
        // twips.
        Image* copy = loadElement(img, 3);
        QCOMPARE(copy->objectName(), QStringLiteral("lblGoSee(3)"));
        QCOMPARE(copy->Words, img->Words);
        QCOMPARE(copy->Height(), 390.0);
        QVERIFY(copy->isHidden());
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
