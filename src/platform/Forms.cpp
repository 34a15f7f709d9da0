#include "platform/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <vector>

namespace {
QList<Form*>& collection() {
    static QList<Form*> forms;
    return forms;
}
std::function<void()>& lastUnloaded() {
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}

// One running event handler: its window and the dispatch level it was raised at. Handlers of one
// level call each other directly; a handler raised by a dispatch inside another runs one level deeper.
struct RunningHandler {
    QPointer<Form> form;
    int level;
};
std::vector<RunningHandler>& running() {
    static std::vector<RunningHandler> handlers;
    return handlers;
}
int dispatchDepth = 0; // dispatches of the waits under way
int unloadDepth = 0;   // unloads under way: their own events run whole

// Counts both the waits' dispatches and the event loops (modal windows, message boxes) under way.
int currentLevel() {
    return dispatchDepth + QThread::currentThread()->loopLevel();
}

bool handlerRunsOn(const Form* form) {
    for (const RunningHandler& h : running())
        if (h.form == form)
            return true;
    return false;
}

bool gone(const RunningHandler& h) {
    return !h.form || h.form->IsUnloaded();
}

// Whether one of the first count running handlers runs at this level for a window that is gone.
bool goneAt(int level, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (running()[i].level == level && gone(running()[i]))
            return true;
    return false;
}

Form* owningForm(QObject* source) {
    for (QObject* o = source; o; o = o->parent())
        if (auto* f = qobject_cast<Form*>(o))
            return f;
    return nullptr;
}

class HandlerScope {
public:
    explicit HandlerScope(Form* form) : form_(form) { running().push_back({form, currentLevel()}); }
    ~HandlerScope() {
        running().pop_back();
        if (form_ && form_->IsUnloaded() && !handlerRunsOn(form_))
            form_->deleteLater();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QPointer<Form> form_;
};
} // namespace

void Forms::raise(QObject* source, const std::function<void()>& handler) {
    Form* form = owningForm(source);
    if (!form) {
        handler();
        return;
    }
    if (form->IsUnloaded())
        return;
    const HandlerScope scope(form);
    try {
        handler();
    } catch (const HandlerStopped&) {
        // The handlers of the same level are the ones that called this one directly: when one of
        // them belongs to a window that is gone too, it stops as well.
        if (goneAt(running().back().level, running().size() - 1))
            throw;
    }
}

void Forms::stopIfUnloaded() {
    if (unloadDepth == 0 && goneAt(currentLevel(), running().size()))
        throw HandlerStopped();
}

void Forms::dispatchEvents() {
    {
        struct Deeper {
            Deeper() { ++dispatchDepth; }
            ~Deeper() { --dispatchDepth; }
        } deeper;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    stopIfUnloaded();
}

void Forms::keepStopping() {
    try {
        throw;
    } catch (const HandlerStopped&) {
        throw;
    } catch (...) {
    }
}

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
    if (loaded_ || unloaded_)
        return;
    loaded_ = true;
    Forms::registerLoaded(this);
    Forms::raise(this, [this] { Form_Load(); });
}

void Form::Show() {
    Load();
    if (loaded_)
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
    Forms::stopIfUnloaded();
}

bool Form::Unload(int mode) {
    if (!loaded_ || unloading_)
        return true;
    int cancel = 0;
    {
        // The unload's own events run whole, even when they dispatch.
        struct Unloading {
            bool& flag;
            explicit Unloading(bool& f) : flag(f) {
                flag = true;
                ++unloadDepth;
            }
            ~Unloading() {
                flag = false;
                --unloadDepth;
            }
        } unloading(unloading_);
        Form_QueryUnload(cancel, mode);
        if (cancel == 0)
            Form_Unload(cancel);
    }
    if (cancel != 0)
        return false;
    loaded_ = false;
    unloaded_ = true;
    // No timer of an unloaded window ticks again.
    for (Timer* t : findChildren<Timer*>())
        t->setEnabled(false);
    hide();
    Forms::unregisterLoaded(this);
    // A handler of the window that runs still finds it; the last one to return destroys it.
    if (!handlerRunsOn(this))
        deleteLater();
    if (Forms::loaded().isEmpty() && lastUnloaded())
        lastUnloaded()();
    return true;
}

void Form::closeEvent(QCloseEvent* event) {
    event->ignore();
    Forms::raise(this, [this] { Unload(UnloadMode::vbFormControlMenu); });
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (loaded_)
        Forms::raise(this, [this] { Form_Resize(); });
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && loaded_ && (windowState() & Qt::WindowMinimized))
        Forms::raise(this, [this] { Form_Resize(); });
}

void Form::setPicture(const QPixmap& picture) {
    picture_.set(picture);
    update();
}

void Form::setPictureDue(std::function<QPixmap()> make) {
    picture_.setDue(std::move(make));
    update();
}

void Form::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    const QPixmap& picture = picture_.get();
    if (picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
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
