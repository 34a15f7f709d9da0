/*
 * Puts up the program's message boxes. MsgBoxW hands each request to the handler installed through
 * MessageBoxSeam when there is one; otherwise it builds a QMessageBox from the style bits and
 * turns the button clicked into an answer. ShowHandlerError resets the mouse pointer first and
 * then goes through MsgBoxW, so an installed handler sees it too.
 */
#include "platform/MessageBox.h"

#include "platform/Screen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// One handler for the process; an empty one means the real box is shown.
MessageBoxSeam::Handler& handler() {
    static MessageBoxSeam::Handler h;
    return h;
}

int showReal(const QString& prompt, int style, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(prompt);
    // Only bits 0x10 to 0x40 of the style pick the icon; any other value there leaves the box
    // without one.
    switch (style & 0x70) {
    case MsgStyle::vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgStyle::vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgStyle::vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    QPushButton* ok = box.addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    // The low four bits pick the buttons, and only vbOKCancel adds a second one.
    if ((style & 0x0F) == MsgStyle::vbOKCancel) {
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(ok);
    box.exec();
    // With a Cancel button, any end other than OK, including Escape or closing the box, answers
    // vbCancel; without one, every end answers vbOK.
    if (cancel && box.clickedButton() != ok)
        return MsgAnswer::vbCancel;
    return MsgAnswer::vbOK;
}
} // namespace

int MsgBoxW(const QString& prompt, int style, const QString& title) {
    if (handler())
        return handler()(prompt, style, title);
    return showReal(prompt, style, title);
}

void ShowHandlerError(const QString& description) {
    Screen::setMousePointer(MousePointer::vbDefault);
    MsgBoxW(description, MsgStyle::vbCritical);
}

void MessageBoxSeam::install(Handler h) { handler() = std::move(h); }
