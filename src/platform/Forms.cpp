#include "platform/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {
QList<Form*>& collection() {
    static QList<Form*> forms;
    return forms;
}
std::function<void()>& lastUnloaded() {
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}
} // namespace

const QList<Form*>& Forms::loaded() {
    return collection();
}
void Forms::setOnLastUnloaded(std::function<void()> handler) {
    lastUnloaded() = std::move(handler);
}
void Forms::registerLoaded(Form* form) {
    if (!collection().contains(form))
        collection().append(form);
}
void Forms::unregisterLoaded(Form* form) {
    collection().removeAll(form);
}

Form::Form(const QString& name, QWidget* parent) : QWidget(parent), ControlProps(this) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() {
    Forms::unregisterLoaded(this);
}

void Form::Load() {
    if (loaded_)
        return;
    loaded_ = true;
    Forms::registerLoaded(this);
    Form_Load();
}

void Form::Show() {
    Load();
    show();
}

void Form::ShowModal() {
    Load();
    QPointer<Form> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!self || !self->loaded_ || self->isHidden())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

bool Form::Unload(int mode) {
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel == 0)
        Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0)
        return false;
    loaded_ = false;
    // No timer of an unloaded window ticks again.
    for (Timer* t : findChildren<Timer*>())
        t->setEnabled(false);
    hide();
    Forms::unregisterLoaded(this);
    deleteLater();
    if (Forms::loaded().isEmpty() && lastUnloaded())
        lastUnloaded()();
    return true;
}

void Form::closeEvent(QCloseEvent* event) {
    event->ignore();
    Unload(UnloadMode::vbFormControlMenu);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (loaded_)
        Form_Resize();
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && loaded_ && (windowState() & Qt::WindowMinimized))
        Form_Resize();
}

void Form::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Form::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

double Form::Left() const {
    return Twips::fromPixels(frameGeometry().x());
}
double Form::Top() const {
    return Twips::fromPixels(frameGeometry().y());
}
double Form::Width() const {
    return Twips::fromPixels(frameGeometry().width());
}
double Form::Height() const {
    return Twips::fromPixels(frameGeometry().height());
}
double Form::ScaleWidth() const {
    return Twips::fromPixels(width());
}
double Form::ScaleHeight() const {
    return Twips::fromPixels(height());
}

void Form::Move(double left, double top, double width, double height) {
    refuseNegativeSize(width, height);
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int extraW = frame.width() - inner.width();
    const int extraH = frame.height() - inner.height();
    move(Twips::toPixels(left), Twips::toPixels(top));
    resize(std::max(0, Twips::toPixels(width) - extraW), std::max(0, Twips::toPixels(height) - extraH));
}
void Form::setLeft(double v) {
    move(Twips::toPixels(v), frameGeometry().y());
}
void Form::setTop(double v) {
    move(frameGeometry().x(), Twips::toPixels(v));
}
void Form::setWidth(double v) {
    Move(Left(), Top(), v, Height());
}
void Form::setHeight(double v) {
    Move(Left(), Top(), Width(), v);
}
