#pragma once

#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <utility>

// The control kit of the forms model on Qt widgets. Every control keeps its place and size in
// twips (floating point, as the layout computes them) and shows them in whole pixels; it carries a
// Tag text and raises its events as Qt signals named after them (Click, Change, MouseDown ...),
// each as an event handler of the window it lies in (Forms::raise).
//
// On a label, a picture box or an image a double-click raises MouseDown, MouseUp, Click, DblClick,
// MouseUp: its second press is the DblClick, and no Click follows it. An option button's second
// press is a DblClick too. A command button and a check box have no DblClick: each press is a
// Click, so a double-click is two.

// Mouse buttons as the MouseDown and MouseUp events pass them.
namespace MouseButton {
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;
} // namespace MouseButton

class VbError;

// The run time's error for a value that a property does not take (380).
VbError InvalidPropertyValue();
// A control or a window takes no negative width or height: raises InvalidPropertyValue.
void refuseNegativeSize(double width, double height);

class ControlProps {
public:
    explicit ControlProps(QWidget* self) : self_(self) {}
    virtual ~ControlProps() = default;

    QString Tag;

    virtual double Left() const { return left_; }
    virtual double Top() const { return top_; }
    virtual double Width() const { return width_; }
    virtual double Height() const { return height_; }
    virtual void Move(double left, double top, double width, double height);
    virtual void setLeft(double v) { MoveTo(v, Top()); }
    virtual void setTop(double v) { MoveTo(Left(), v); }
    virtual void setWidth(double v) { Move(Left(), Top(), v, Height()); }
    virtual void setHeight(double v) { Move(Left(), Top(), Width(), v); }
    // Moves the control to another place and keeps its size.
    virtual void MoveTo(double left, double top) { Move(left, top, Width(), Height()); }

    bool Visible() const { return !self_->isHidden(); }
    void setVisibleFlag(bool v) { self_->setVisible(v); }
    // ZOrder 0 brings the control in front of its siblings; 1 sends it to the back.
    void ZOrder(int position = 0) {
        if (position == 0)
            self_->raise();
        else
            self_->lower();
    }

protected:
    // Called by controls that size themselves (AutoSize): keeps the twips in step with the pixels.
    void adoptPixelSize(int w, int h);
    // Set by the second press of a double-click until its release, which raises no Click.
    bool secondClick_ = false;

private:
    QWidget* self_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// Puts a control at its design place and size (twips) inside its parent.
template <class C> C* placed(C* control, double left, double top, double width, double height) {
    control->Move(left, top, width, height);
    return control;
}

// A font by its design face, size in points and style.
QFont vbFont(const QString& face, double points, bool bold = false, bool underline = false);

// Label: the kit's Unicode label. Caption changes raise Change only when the text really changes.
class Label : public QLabel, public ControlProps {
    Q_OBJECT
public:
    explicit Label(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    void setForeColor(const QColor& c);
    void setBackColor(const QColor& c);
    void setTransparent(bool transparent); // BackStyle 0
    // The width (and height) follow the text. A label measures its text when it is shown or when
    // its size is asked for, so that labels of panels not shown yet cost nothing at the start.
    void setAutoSize(bool on);
    bool AutoSize() const { return autoSize_; }
    double Width() const override;
    double Height() const override;
    void Move(double left, double top, double width, double height) override;
    // A move to another place leaves a measuring that is due for later.
    void MoveTo(double left, double top) override;
    void setWordWrap(bool on) { QLabel::setWordWrap(on); }
    void setFontSize(double points);
    double FontSize() const { return fontSize_; }
    void setFont(const QFont& f);

signals:
    void Change();
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void fitToText();
    void measureNow() const;
    bool autoSize_ = false;
    mutable bool measurePending_ = false;
    double fontSize_ = 9;
};

// The picture of a picture control: one given decoded, or one that is decoded when it is first
// drawn or asked for.
class HeldPicture {
public:
    void set(const QPixmap& p) {
        picture_ = p;
        due_ = nullptr;
    }
    void setDue(std::function<QPixmap()> decode) {
        picture_ = QPixmap();
        due_ = std::move(decode);
    }
    const QPixmap& get() const {
        if (due_)
            picture_ = std::exchange(due_, nullptr)();
        return picture_;
    }
    bool isDue() const { return static_cast<bool>(due_); }

private:
    mutable QPixmap picture_;
    mutable std::function<QPixmap()> due_;
};

// PictureBox: a container that may show a picture at its top left corner (or stretched).
class PictureBox : public QFrame, public ControlProps {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent, const QString& name);
    void setPicture(const QPixmap& p);
    // A picture decoded when the box is first painted or its Picture asked for.
    void setPictureDue(std::function<QPixmap()> decode);
    const QPixmap& Picture() const { return picture_.get(); }
    bool PictureDue() const { return picture_.isDue(); }
    void setBackColor(const QColor& c);
    void setBorder(bool on);
    void setStretch(bool on); // draws the picture over the whole box
    void setPointer(Qt::CursorShape shape) { setCursor(shape); }
    // The words the picture carries, kept for tests and tools that read the window.
    QString Words;

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    HeldPicture picture_;
    bool stretch_ = false;
};

// Image: a picture without a window of its own; Stretch draws it over the control's size.
class Image : public QWidget, public ControlProps {
    Q_OBJECT
public:
    explicit Image(QWidget* parent, const QString& name);
    void setPicture(const QPixmap& p);
    // A picture of the given size in pixels, decoded when the image is first painted or its
    // Picture asked for.
    void setPictureDue(QSize pixels, std::function<QPixmap()> decode);
    const QPixmap& Picture() const { return picture_.get(); }
    bool PictureDue() const { return picture_.isDue(); }
    void setStretch(bool on);
    bool Stretch() const { return stretch_; }
    void setPointer(Qt::CursorShape shape) { setCursor(shape); }
    // The words the picture carries, kept for tests and tools that read the window.
    QString Words;

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    friend Image* loadElement(Image* zero, int index);
    HeldPicture picture_;
    bool stretch_ = false;
};

// TextBox: the kit's Unicode text box. Change comes only when the text differs from the old one,
// typed or set by code. KeyPress passes the character code by reference; a key set to 0 is not entered.
class TextBox : public QLineEdit, public ControlProps {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent, const QString& name);
    QString Text() const { return text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }
    // Shows every character typed as this one (PasswordChar).
    void setPasswordChar(QChar shown);

signals:
    void Change();
    void KeyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString last_;
};

// A multi-line text box. Its text keeps line breaks as carriage return and line feed, as set.
class MultiLineTextBox : public QPlainTextEdit, public ControlProps {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent, const QString& name);
    QString Text() const;
    void setText(const QString& t);
};

// ComboBox: drop-down list. Setting ListIndex raises Click when the index changes; the student's
// pick raises it always, also for the item that is chosen already. AddItem and Clear raise
// nothing, and adding to a list chooses nothing.
class ComboBox : public QComboBox, public ControlProps {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent, const QString& name);
    void AddItem(const QString& item);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    QString Text() const { return currentText(); }

signals:
    void Click();
};

// A hidden list box: the list without a window (AddItem, Clear, List, ListCount).
class ListBox {
public:
    void AddItem(const QString& item) { items_.append(item); }
    void Clear() { items_.clear(); }
    int ListCount() const { return static_cast<int>(items_.size()); }
    QString List(int index) const; // raises VbError 381 for an index outside the list
    const QStringList& Items() const { return items_; }

private:
    QStringList items_;
};

// CheckBox: Value 0 (clear) or 1 (ticked); a change of Value, by the student or by code, raises
// Click. Each press toggles it, the second of a double-click too.
class CheckBox : public QCheckBox, public ControlProps {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent, const QString& name, const QString& caption = QString());
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) { setChecked(v != 0); }

signals:
    void Click();
};

// OptionButton: one of a group of exclusive choices.
class OptionButton : public QRadioButton, public ControlProps {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent, const QString& name, const QString& caption = QString());
    bool Value() const { return isChecked(); }
    void setValue(bool v) { setChecked(v); }
    void setBackColor(const QColor& c);

signals:
    void Click();
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// CommandButton: a plain push button; each press is a Click, the second of a double-click too.
class CommandButton : public QPushButton, public ControlProps {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

signals:
    void Click();
};

// Timer: ticks every Interval milliseconds while Enabled and the user-interface thread dispatches events.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent, const QString& name, int intervalMs = 0, bool enabled = false);
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

signals:
    void Tick(); // the control's Timer event

private:
    void apply();
    // The running timer, a child of the control (so that it can be found on it).
    QTimer timer_{this};
    int interval_ = 0;
    bool enabled_ = false;
};

// The object name of element index of a control array: "lblGoSee(2)".
inline QString arrayName(const QString& name, int index) {
    return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Loads element index of a control array whose element 0 is given: a hidden copy of element 0
// (look, place, size, pointer and Tag) beside it, named after the array and the index, and stacked
// just under element 0 so that the panels in front of element 0 stay in front of it.
Label* loadElement(Label* zero, int index);
Image* loadElement(Image* zero, int index);
