#pragma once

#include <QString>
#include <functional>

// Message-box styles of the control kit.
namespace MsgStyle {
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbInformation = 64;
} // namespace MsgStyle

// The button a message box answers with.
namespace MsgAnswer {
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
} // namespace MsgAnswer

// Shows prompt with the style's icon and buttons; an empty title shows the application title.
// Returns the button pressed; Cancel and closing the box answer vbCancel.
int MsgBoxW(const QString& prompt, int style = MsgStyle::vbOKOnly, const QString& title = QString());

// What an event handler does with an error it caught: the default mouse pointer, then the
// description with the critical icon under the application title.
void ShowHandlerError(const QString& description);

// The seam behind MsgBoxW. Production shows a QMessageBox; tests install their own.
namespace MessageBoxSeam {
using Handler = std::function<int(const QString& prompt, int style, const QString& title)>;
void install(Handler handler); // an empty handler restores the real box
} // namespace MessageBoxSeam
