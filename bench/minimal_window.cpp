// The yardsticks of the start-up benchmark, maximised as the client's main window is:
// bench_minimal_window shows one empty window; bench_text_window shows one Traditional Chinese
// label in the Ming face and one text field in the Kai face, the faces and sizes of the client's
// login panel, and nothing else.
#include <QApplication>
#include <QWidget>
#ifdef KESTROVA_TEXT_WINDOW
#include "platform/Fonts.h"

#include <QLabel>
#include <QLineEdit>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
#ifdef KESTROVA_TEXT_WINDOW
    installFontSubstitutions();
    QFont ming(QStringLiteral("新細明體"));
    ming.setPointSizeF(18);
    QFont kai(QStringLiteral("標楷體"));
    kai.setPointSizeF(20.25);
    kai.setBold(true);
    auto* label = new QLabel(QStringLiteral("學號"), &window);
    label->setFont(ming);
    label->move(40, 40);
    auto* field = new QLineEdit(&window);
    field->setFont(kai);
    field->setGeometry(40, 100, 177, 27);
    field->setFocus();
#endif
    window.showMaximized();
    return QApplication::exec();
}
