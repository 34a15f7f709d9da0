/*
 * Implements the kit's controls on Qt widgets. Shared templates turn Qt mouse events into the
 * forms model's button and shift codes and twips positions. Each event is raised through
 * Forms::raise. secondClick_ carries a double-click from its second press to its release. Labels
 * put off measuring their text until they are shown or asked for their size. Picture controls hold
 * a picture that may be decoded on first use. Text boxes, lists, buttons and timers turn Qt
 * signals into the kit's Change, KeyPress, Click and Tick.
 */
#include "platform/Controls.h"
#include "platform/Fonts.h"

#include "platform/Forms.h"
#include "platform/VbError.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>

namespace {
// Any other button is passed as 0.
int buttonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::vbLeftButton;
    case Qt::RightButton:
        return MouseButton::vbRightButton;
    case Qt::MiddleButton:
        return MouseButton::vbMiddleButton;
    default:
        return 0;
    }
}

// The bits add up: Shift with Ctrl gives 3, and all three keys give 7.
int shiftCode(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// Raises MouseDown/MouseUp/Click/DblClick for a widget in the way the forms package does.
template <class W> void emitDown(W* w, QMouseEvent* e) {
    const int button = buttonCode(e->button());
    const int shift = shiftCode(e->modifiers());
    // Qt gives the position in widget pixels; the events pass it in twips.
    const double x = Twips::fromPixels(e->position().x());
    const double y = Twips::fromPixels(e->position().y());
    Forms::raise(w, [&] { emit w->MouseDown(button, shift, x, y); });
}
template <class W> void emitUpAndClick(W* w, QMouseEvent* e, bool& secondClick) {
    const int button = buttonCode(e->button());
    const int shift = shiftCode(e->modifiers());
    const double x = Twips::fromPixels(e->position().x());
    const double y = Twips::fromPixels(e->position().y());
    // The flag is read before it is cleared. The release that ends a double-click sees true, so it
    // raises MouseUp but no Click.
    const bool second = secondClick;
    // Only a left press sets the flag, so only a left release clears it.
    if (e->button() == Qt::LeftButton)
        secondClick = false;
    Forms::raise(w, [&] { emit w->MouseUp(button, shift, x, y); });
    // A MouseUp handler may give the control another picture, and with it another size.
    if (e->button() == Qt::LeftButton && !second && w->rect().contains(e->position().toPoint()))
        Forms::raise(w, [w] { emit w->Click(); });
}
// The second press of a double-click with the left button raises DblClick in place of MouseDown;
// with another button it is a press like the first.
template <class W> void emitDoubleClick(W* w, QMouseEvent* e, bool& secondClick) {
    // Another button's second press is just one more MouseDown and leaves the flag alone.
    if (e->button() != Qt::LeftButton) {
        emitDown(w, e);
        return;
    }
    secondClick = true;
    Forms::raise(w, [w] { emit w->DblClick(); });
}

// The same for the option button, whose Click comes from the Qt button: the second press raises
// DblClick and is not passed on, so the button takes no press and its release no click.
template <class B> bool buttonDoubleClick(B* b, QMouseEvent* e, bool& secondClick) {
    if (e->button() != Qt::LeftButton)
        return false;
    secondClick = true;
    // Accepting the press and returning true keeps it from the Qt radio button, so that press
    // never checks it.
    e->accept();
    Forms::raise(b, [b] { emit b->DblClick(); });
    return true;
}
bool endsDoubleClick(QMouseEvent* e, bool& secondClick) {
    // Only the left release that follows a DblClick is swallowed; every other release reaches the
    // Qt button.
    if (e->button() != Qt::LeftButton || !secondClick)
        return false;
    secondClick = false;
    e->accept();
    return true;
}
} // namespace

QFont vbFont(const QString& face, double points, bool bold, bool underline) {
    QFont f(installedFamily(face));
    // The size is set as a fraction, so a design size such as 10.5 points keeps its half point.
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// ---- Label

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent), ControlProps(this) {
    setObjectName(name);
    QLabel::setText(caption);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a caption that looks like markup from being shown as rich text.
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& caption) {
    // An unchanged caption returns at once, with no Change and no new measuring.
    if (caption == text())
        return;
    QLabel::setText(caption);
    if (autoSize_)
        fitToText();
    // Change comes after the new text and its size are in place, so a handler reads both.
    Forms::raise(this, [this] { emit Change(); });
}

void Label::setForeColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void Label::setBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    // A back colour only shows on a filled background, so this turns the fill on;
    // setTransparent(true) turns it off again.
    setAutoFillBackground(true);
}

void Label::setTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
}

void Label::setAutoSize(bool on) {
    // Turning AutoSize off keeps the last size measured.
    autoSize_ = on;
    if (on)
        fitToText();
}

void Label::setFontSize(double points) {
    fontSize_ = points;
    QFont f = font();
    f.setPointSizeF(points);
    QLabel::setFont(f);
    if (autoSize_)
        fitToText();
}

void Label::setFont(const QFont& f) {
    // The size is taken from the font, so FontSize also follows setFont, not only setFontSize.
    fontSize_ = f.pointSizeF();
    QLabel::setFont(f);
    if (autoSize_)
        fitToText();
}

void Label::fitToText() {
    // This only marks the size as due. A hidden label measures at showEvent or at the first Width,
    // Height or Move.
    measurePending_ = true;
    if (isVisible())
        measureNow();
}

void Label::measureNow() const {
    // A due measure runs once; later calls return at once until fitToText marks another.
    if (!measurePending_)
        return;
    measurePending_ = false;
    // Width and Height are const, yet they may have to fill in the size that is due.
    auto* self = const_cast<Label*>(this);
    // The text's preferred size in pixels becomes the size, and adoptPixelSize converts it back to
    // twips.
    const QSize s = sizeHint();
    self->adoptPixelSize(s.width(), s.height());
}

double Label::Width() const {
    measureNow();
    return ControlProps::Width();
}

double Label::Height() const {
    measureNow();
    return ControlProps::Height();
}

void Label::Move(double left, double top, double width, double height) {
    measureNow(); // a size set after the text wins over the text's size, as when measured at once
    ControlProps::Move(left, top, width, height);
}

void Label::MoveTo(double left, double top) {
    // ControlProps::MoveTo would read the size through the overridden Width and Height, which
    // measure. Reading the stored size leaves the measure due.
    if (measurePending_)
        ControlProps::Move(left, top, ControlProps::Width(), ControlProps::Height()); // the text sizes it later
    else
        ControlProps::MoveTo(left, top);
}

void Label::showEvent(QShowEvent* e) {
    // Measuring before the base show gives the first paint the text's size.
    measureNow();
    QLabel::showEvent(e);
}

void Label::mousePressEvent(QMouseEvent* e) {
    emitDown(this, e);
}
void Label::mouseReleaseEvent(QMouseEvent* e) {
    emitUpAndClick(this, e, secondClick_);
}
void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    emitDoubleClick(this, e, secondClick_);
}

// ---- PictureBox

PictureBox::PictureBox(QWidget* parent, const QString& name) : QFrame(parent), ControlProps(this) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
}

void PictureBox::setPicture(const QPixmap& p) {
    // set drops any decode still due; update only schedules a repaint.
    picture_.set(p);
    update();
}

void PictureBox::setPictureDue(std::function<QPixmap()> decode) {
    // The old picture is dropped at once. The decode runs at the first paint or Picture call.
    picture_.setDue(std::move(decode));
    update();
}

void PictureBox::setBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

void PictureBox::setBorder(bool on) {
    setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

void PictureBox::setStretch(bool on) {
    stretch_ = on;
    update();
}

namespace {
void drawPicture(QWidget* control, const QPixmap& picture, bool stretch) {
    // A null picture draws nothing, so the background and the frame stay as painted.
    if (picture.isNull())
        return;
    QPainter p(control);
    if (stretch)
        p.drawPixmap(control->rect(), picture);
    else
        p.drawPixmap(0, 0, picture);
}
} // namespace

void PictureBox::paintEvent(QPaintEvent* e) {
    // The frame paints the background and border first, so the picture lies on top.
    QFrame::paintEvent(e);
    drawPicture(this, Picture(), stretch_);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    emitDown(this, e);
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    emitUpAndClick(this, e, secondClick_);
}
void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
    emitDoubleClick(this, e, secondClick_);
}

// ---- Image

Image::Image(QWidget* parent, const QString& name) : QWidget(parent), ControlProps(this) {
    setObjectName(name);
}

void Image::setPicture(const QPixmap& p) {
    picture_.set(p);
    // Without Stretch the image takes the picture's pixel size. A null picture leaves the size as
    // it was.
    if (!stretch_ && !p.isNull())
        adoptPixelSize(p.width(), p.height());
    update();
}

void Image::setPictureDue(QSize pixels, std::function<QPixmap()> decode) {
    picture_.setDue(std::move(decode));
    // The size is known before decoding, so the image is sized right before its picture exists. An
    // empty size leaves it unchanged.
    if (!stretch_ && !pixels.isEmpty())
        adoptPixelSize(pixels.width(), pixels.height());
    update();
}

void Image::setStretch(bool on) {
    stretch_ = on;
    update();
}

void Image::paintEvent(QPaintEvent*) {
    // The image paints nothing but its picture, with no background of its own.
    drawPicture(this, Picture(), stretch_);
}

void Image::mousePressEvent(QMouseEvent* e) {
    emitDown(this, e);
}
void Image::mouseReleaseEvent(QMouseEvent* e) {
    emitUpAndClick(this, e, secondClick_);
}
void Image::mouseDoubleClickEvent(QMouseEvent* e) {
    emitDoubleClick(this, e, secondClick_);
}

// ---- TextBox

TextBox::TextBox(QWidget* parent, const QString& name) : QLineEdit(parent), ControlProps(this) {
    setObjectName(name);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        // last_ starts empty and tracks the last text that raised Change. An equal text raises
        // nothing.
        if (t == last_)
            return;
        last_ = t;
        Forms::raise(this, [this] { emit Change(); });
    });
}

namespace {
// The widget's own style but for the character that stands for each one typed in a password.
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar shown) : shown_(shown) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return shown_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    QChar shown_;
};
} // namespace

void TextBox::setPasswordChar(QChar shown) {
    auto* style = new PasswordCharStyle(shown);
    // The style is a child of the box, so it is deleted with the box.
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // The key codes are Enter 13, Escape 27 and Backspace 8; otherwise it is the one typed
    // character, if Ctrl and Alt are not held. Typing "a" gives 97.
    int key = 0;
    const QString t = e->text();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        key = 13;
    else if (e->key() == Qt::Key_Escape)
        key = 27;
    else if (e->key() == Qt::Key_Backspace)
        key = 8;
    else if (t.size() == 1 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        key = t.at(0).unicode();
    // A key with no code raises no KeyPress and goes straight to the line edit.
    if (key == 0) {
        QLineEdit::keyPressEvent(e); // arrows, deletes, shortcuts: no KeyPress
        return;
    }
    // The handler may change key through the reference, so the old code is kept to compare.
    const int original = key;
    Forms::raise(this, [&] { emit KeyPress(key); });
    // A handler that sets 0 swallows the key.
    if (key == 0)
        return;
    if (key == original) {
        // An unchanged Enter is never passed to the line edit.
        if (key != 13)
            QLineEdit::keyPressEvent(e);
        return;
    }
    // A changed code is entered as a new event that carries the new character as its text. A
    // handler that turns 97 into 65 enters "A".
    QKeyEvent changed(e->type(), 0, e->modifiers(), QString(QChar(key)));
    QLineEdit::keyPressEvent(&changed);
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent, const QString& name) : QPlainTextEdit(parent), ControlProps(this) {
    setObjectName(name);
}

QString MultiLineTextBox::Text() const {
    QString t = toPlainText();
    // A text shown as "a", a new line and "b" reads back with "\r\n" between them; setText turns
    // "\r\n" back into the editor's "\n".
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void MultiLineTextBox::setText(const QString& t) {
    QString shown = t;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(shown);
}

// ---- ComboBox

ComboBox::ComboBox(QWidget* parent, const QString& name) : QComboBox(parent), ControlProps(this) {
    setObjectName(name);
    // The student's pick, by the list, the keys or the wheel.
    connect(this, &QComboBox::activated, this, [this] { Forms::raise(this, [this] { emit Click(); }); });
}

void ComboBox::AddItem(const QString& item) {
    // Qt chooses the first item added to an empty list; the kit's list stays without a choice.
    const int before = currentIndex();
    addItem(item);
    if (before == -1)
        setCurrentIndex(-1);
}

void ComboBox::Clear() {
    clear();
}

QString ComboBox::List(int index) const {
    // Valid indices run from 0 to ListCount minus 1.
    if (index < 0 || index >= count())
        throw VbError(381, QStringLiteral("無效的屬性陣列索引"));
    return itemText(index);
}

void ComboBox::setListIndex(int index) {
    // -1 is allowed and clears the choice.
    if (index < -1 || index >= count())
        throw InvalidPropertyValue();
    // The same index raises no Click.
    if (index == currentIndex())
        return;
    setCurrentIndex(index);
    Forms::raise(this, [this] { emit Click(); });
}

Label* loadElement(Label* zero, int index) {
    // The base name is the text before "(". Element 0 named "lblX(0)" or "lblX" gives "lblX(2)"
    // for index 2.
    auto* l = new Label(zero->parentWidget(), arrayName(zero->objectName().section(QLatin1Char('('), 0, 0), index),
                        zero->Caption());
    // The copy starts hidden; showing it is left to the caller.
    l->hide();
    l->setPalette(zero->palette());
    l->setAutoFillBackground(zero->autoFillBackground());
    l->setAlignment(zero->alignment());
    l->setWordWrap(zero->wordWrap());
    l->setFont(zero->font());
    l->setCursor(zero->cursor());
    l->Tag = zero->Tag;
    // The new label measures nothing yet: its size stays zero until setAutoSize below marks it
    // due. Without AutoSize, element 0's size is copied as it stands.
    if (zero->AutoSize())
        l->MoveTo(zero->Left(), zero->Top()); // the copy measures the same text in the same font
    else
        l->Move(zero->Left(), zero->Top(), zero->Width(), zero->Height());
    l->setAutoSize(zero->AutoSize());
    // Stacking just under element 0 keeps whatever lay in front of it in front of the copy.
    l->stackUnder(zero);
    return l;
}

Image* loadElement(Image* zero, int index) {
    auto* i = new Image(zero->parentWidget(), arrayName(zero->objectName().section(QLatin1Char('('), 0, 0), index));
    i->hide();
    i->setStretch(zero->Stretch());
    // Copying the HeldPicture copies a decode still due, so element 0 and the copy each decode on
    // their own first use.
    i->picture_ = zero->picture_; // a picture still due is decoded when the copy needs it
    i->Words = zero->Words;
    i->setCursor(zero->cursor());
    i->Tag = zero->Tag;
    i->Move(zero->Left(), zero->Top(), zero->Width(), zero->Height());
    i->stackUnder(zero);
    return i;
}

QString ListBox::List(int index) const {
    if (index < 0 || index >= items_.size())
        throw VbError(381, QStringLiteral("無效的屬性陣列索引"));
    return items_.at(index);
}

// ---- CheckBox, OptionButton, CommandButton

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent), ControlProps(this) {
    setObjectName(name);
    // toggled also fires when code changes Value, so setValue raises Click. Setting the value it
    // already has raises nothing.
    connect(this, &QCheckBox::toggled, this, [this] { Forms::raise(this, [this] { emit Click(); }); });
}

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent), ControlProps(this) {
    setObjectName(name);
    // clicked comes from presses, not from setChecked, so setValue on an option button raises no
    // Click.
    connect(this, &QRadioButton::clicked, this, [this] { Forms::raise(this, [this] { emit Click(); }); });
}

void OptionButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!buttonDoubleClick(this, e, secondClick_))
        QRadioButton::mouseDoubleClickEvent(e);
}
void OptionButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!endsDoubleClick(e, secondClick_))
        QRadioButton::mouseReleaseEvent(e);
}

void OptionButton::setBackColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent), ControlProps(this) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] { Forms::raise(this, [this] { emit Click(); }); });
}

// ---- Timer

Timer::Timer(QObject* parent, const QString& name, int intervalMs, bool enabled) : QObject(parent) {
    setObjectName(name);
    interval_ = intervalMs;
    enabled_ = enabled;
    // Each timeout is raised as a Tick handler of the window the timer lies in.
    connect(&timer_, &QTimer::timeout, this, [this] { Forms::raise(this, [this] { emit Tick(); }); });
    apply();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    apply();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    apply();
}

void Timer::apply() {
    // A new interval or enabling restarts the count, as the forms run time does.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}
