// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show the pixels
// of the client's login screen in the school's common look. One maximised window; the background
// picture and the login panel's pictures decoded on a worker thread from the first line of main
// while Qt starts, the background scaled straight into the window's backing store at each paint
// (no window-sized copy kept), the panel's pictures drawn where the client draws them, one text
// field in the Kai face (the number field, with the focus) and one label in the Ming face (the
// status bar's version).
#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <thread>

namespace {

// The pictures in the order they are decoded; the background first, since it is painted first.
enum Picture { Background, Panel, Help, NumberWord, PasswordWord, FieldFrame, Start, Clear, Pictures };
const char* const files[Pictures] = {":/pictures/PicCommon.png",    ":/pictures/PicBoxCommon.png",
                                     ":/pictures/imgLoginHelp.png", ":/pictures/imgLoginSN.png",
                                     ":/pictures/imgLoginPass.png", ":/pictures/imgLoginBoxCommon.png",
                                     ":/pictures/cmdOK.png",        ":/pictures/imgClearUp.png"};

// The login panel in pixels: its size, and where each picture lies in it.
constexpr QSize panelSize(337, 305);
constexpr QPoint at[Pictures] = {{}, {0, 0}, {3, 0}, {3, 89}, {3, 151}, {}, {3, 216}, {251, 208}};
// The two field frames show the top left of their picture.
constexpr QRect numberFrame(63, 80, 265, 57), passwordFrame(63, 140, 265, 57);
constexpr int statusHeight = 26;

class Decoded {
public:
    Decoded() {
        // Qt takes the first thread that asks for its thread data as its main thread, and the
        // image plugins' lookup reads the library paths that QApplication sets while it is made,
        // unguarded: this thread asks first and looks the plugins up, before the worker starts.
        QThread::currentThread();
        QImageReader::supportedImageFormats();
        worker_ = std::thread([this] { decode(); });
    }
    ~Decoded() { wait(); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    const QImage& operator[](Picture p) {
        wait();
        return images_[p];
    }

private:
    void decode() {
        for (int p = 0; p < Pictures; ++p)
            images_[p] =
                QImage(QString::fromLatin1(files[p]))
                    .convertToFormat(p == Background ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    }
    void wait() {
        if (worker_.joinable())
            worker_.join();
    }
    QImage images_[Pictures];
    std::thread worker_;
};

class LoginScreen : public QWidget {
public:
    explicit LoginScreen(Decoded& pictures) : pictures_(pictures) {
        setWindowTitle(QStringLiteral("kestrova"));
        field_ = new QLineEdit(this);
        field_->setFrame(false);
        QFont kai(QStringLiteral("AR PL UKai TW"));
        kai.setPointSizeF(20.25);
        kai.setBold(true);
        field_->setFont(kai);
        field_->resize(177, 27);
        field_->setFocus();
        version_ = new QLabel(QStringLiteral("版本: " KESTROVA_VERSION), this);
        QFont ming(QStringLiteral("AR PL UMing TW"));
        ming.setPointSizeF(9);
        version_->setFont(ming);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QPoint panel = panelAt();
        field_->move(panel + numberFrame.topLeft() + QPoint(16, 8));
        version_->adjustSize();
        version_->move(width() - version_->width() - 8, height() - statusHeight + 4);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, width(), height() - statusHeight), pictures_[Background]);
        p.fillRect(QRect(0, height() - statusHeight, width(), statusHeight), QColor(0xF0, 0xF0, 0xF0));
        const QPoint panel = panelAt();
        p.setClipRect(QRect(panel, panelSize));
        for (Picture k : {Panel, Help, NumberWord, PasswordWord, Start, Clear})
            p.drawImage(panel + at[k], pictures_[k]);
        for (const QRect& frame : {numberFrame, passwordFrame})
            p.drawImage(frame.translated(panel), pictures_[FieldFrame], QRect(QPoint(0, 0), frame.size()));
    }

private:
    // Centred as the client centres it: in the window's size with its frame (16 x 40 pixels more).
    QPoint panelAt() const {
        return QPoint((width() + 16 - panelSize.width()) / 2, (height() + 40 - panelSize.height()) / 2);
    }
    Decoded& pictures_;
    QLineEdit* field_ = nullptr;
    QLabel* version_ = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    Decoded pictures;
    QApplication app(argc, argv);
    LoginScreen window(pictures);
    window.showMaximized();
    return QApplication::exec();
}
