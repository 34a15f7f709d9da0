/*
 * Implements the forms model: a process-wide collection of loaded windows, a stack of running
 * handlers, and the waits that dispatch events inside handlers. Each handler runs under a
 * HandlerScope that pushes its window onto running(). Unload hides the window and drops it from
 * the collection at once, but holds back deleteLater while any scope for that window is open; the
 * last scope to close deletes it. The waits (dispatchEvents, dispatchEventsFor, ShowModal) report
 * through handlerWindowLoaded whether the innermost handler's window is still loaded. guarded
 * catches whatever a handler throws and shows it, and an unload that empties the collection runs
 * the lastUnloaded callback.
 */
#include "platform/Forms.h"

#include "platform/MessageBox.h"
#include "platform/VbError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace {
QList<Form*>& collection() {
    static QList<Form*> forms;
    return forms;
}
std::function<void()>& lastUnloaded() {
    // The default ends the application's event loop with code 0. setOnLastUnloaded may replace it;
    // an empty function makes the last unload do nothing.
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}

// The windows of the event handlers that run now, the innermost last. A handler raised by a
// dispatch inside another one runs, and returns, before the one that waits goes on.
std::vector<QPointer<Form>>& running() {
    // QPointer entries turn null when their window is destroyed, so a stale entry never matches a
    // live form.
    static std::vector<QPointer<Form>> handlers;
    return handlers;
}

// Counts every open scope, nested ones too. A window with two handlers in flight stays alive until
// both have returned.
bool handlerRunsOn(const Form* form) {
    for (const QPointer<Form>& f : running())
        if (f == form)
            return true;
    return false;
}

Form* owningForm(QObject* source) {
    // Walks up the parent chain, so a control nested in frames still finds its window; a Form
    // passed as source is its own owner.
    for (QObject* o = source; o; o = o->parent())
        if (auto* f = qobject_cast<Form*>(o))
            return f;
    return nullptr;
}

class HandlerScope {
public:
    explicit HandlerScope(Form* form) : form_(form) { running().push_back(form); }
    ~HandlerScope() {
        // Pops first, so this scope's own entry does not keep the window alive. For example,
        // handler 1 of A waits in DoEvents and handler 2 unloads A. Unload sees handler 1 still
        // open and does not delete A. When handler 2's scope closes, handler 1 is still on the
        // stack. Only when handler 1's scope closes is A deleted.
        running().pop_back();
        if (form_ && form_->IsUnloaded() && !handlerRunsOn(form_))
            form_->deleteLater();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QPointer<Form> form_;
};

// What the student sees of an error that a handler did not handle itself.
void reportUnhandled() {
    try {
        // Rethrows the exception in flight, so this may be called only from inside a catch block.
        // A VbError shows its description, other std::exception types their what() text, and
        // anything else a fixed message.
        throw;
    } catch (const VbError& e) {
        ShowHandlerError(e.description());
    } catch (const std::exception& e) {
        ShowHandlerError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowHandlerError(QStringLiteral("發生未預期的錯誤"));
    }
}
} // namespace

void Forms::raise(QObject* source, const std::function<void()>& handler) {
    Form* form = owningForm(source);
    if (!form) {
        // A source outside every Form runs guarded but pushes no scope, so it never delays a
        // deletion.
        guarded(handler);
        return;
    }
    // Queued events of a window already unloaded are dropped here.
    if (form->IsUnloaded())
        return;
    const HandlerScope scope(form);
    guarded(handler);
}

void Forms::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        try {
            reportUnhandled();
        } catch (...) {
            // The report itself failed (no memory for the box): the handler has ended all the same.
        }
    }
}

bool Forms::handlerWindowLoaded() {
    if (running().empty())
        return true;
    // Only the innermost handler counts. A null entry means its window is already destroyed, and
    // it reads as unloaded.
    const Form* form = running().back();
    return form && !form->IsUnloaded();
}

bool Forms::dispatchEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return handlerWindowLoaded();
}

bool Forms::dispatchEventsFor(int ms) {
    if (ms <= 0)
        return dispatchEvents();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(ms);
    // WaitForMoreEvents blocks until something arrives. The single-shot timer makes sure an event
    // comes after ms, so the wait ends then at the latest, and sooner if another message comes
    // first.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return handlerWindowLoaded();
}

void Forms::unloadAll(int mode) {
    // Works on a copy because each Unload removes its window from collection(). The QPointer skips
    // a window destroyed while the loop ran, and a cancelled unload leaves its window loaded.
    const QList<Form*> forms = loaded();
    for (const QPointer<Form> f : forms)
        if (f && f->IsLoaded())
            raise(f, [&f, mode] { f->Unload(mode); });
}

const QList<Form*>& Forms::loaded() {
    return collection();
}
void Forms::setOnLastUnloaded(std::function<void()> handler) {
    lastUnloaded() = std::move(handler);
}
void Forms::registerLoaded(Form* form) {
    // Duplicates are ignored, so the list keeps first-load order.
    if (!collection().contains(form))
        collection().append(form);
}
void Forms::unregisterLoaded(Form* form) {
    collection().removeAll(form);
}

Form::Form(const QString& name, QWidget* parent) : QWidget(parent), ControlProps(this) {
    setObjectName(name);
    // Closing never deletes the widget; destruction goes only through the deleteLater calls of
    // Unload and HandlerScope.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() {
    // A window destroyed while ShowModal waits on it ends that wait.
    endModalWait();
    Forms::unregisterLoaded(this);
}

void Form::Load() {
    // An unloaded Form never loads again; Forms::use makes a new instance instead.
    if (loaded_ || unloaded_)
        return;
    loaded_ = true;
    // Registered before Form_Load runs, so Forms::find sees the window from inside its own
    // Form_Load.
    Forms::registerLoaded(this);
    // A handler of the window, whose errors go to the code that loads it.
    const HandlerScope scope(this);
    Form_Load();
}

void Form::Show() {
    Load();
    if (loaded_)
        show();
}

bool Form::ShowModal() {
    Load();
    // self is checked after each pass because the window may be destroyed while the loop runs.
    const QPointer<Form> self(this);
    if (loaded_) {
        setWindowModality(Qt::ApplicationModal);
        show();
        // The window's own hide or unload ends the wait (endModalWait).
        QEventLoop loop;
        modalLoop_ = &loop;
        // exec is re-entered until the window is gone, unloaded or hidden, so a quit that comes
        // while it is still shown does not end the wait.
        while (self && self->loaded_ && !self->isHidden())
            loop.exec();
        if (self)
            self->modalLoop_ = nullptr;
    }
    // Answers for the calling handler's window, not this one: closing the modal window itself
    // still returns true.
    return Forms::handlerWindowLoaded();
}

void Form::endModalWait() {
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endModalWait();
}

bool Form::Unload(int mode) {
    // Returns true when the window is not loaded or is already unloading, so a close during
    // Form_QueryUnload or Form_Unload neither recurses nor cancels.
    if (!loaded_ || unloading_)
        return true;
    int cancel = 0;
    {
        // The unload's own steps run whole, whatever their waits answer.
        struct Unloading {
            bool& flag;
            explicit Unloading(bool& f) : flag(f) { flag = true; }
            ~Unloading() { flag = false; }
        } unloading(unloading_);
        Form_QueryUnload(cancel, mode);
        if (cancel == 0)
            Form_Unload(cancel);
    }
    if (cancel != 0)
        return false;
    // The flags change only after both handlers agreed, so a cancelled unload leaves the window
    // loaded and shown.
    loaded_ = false;
    unloaded_ = true;
    // No timer of an unloaded window ticks again.
    for (Timer* t : findChildren<Timer*>())
        t->setEnabled(false);
    hide();
    endModalWait();
    Forms::unregisterLoaded(this);
    // A handler of the window that runs still finds it; the last one to return destroys it.
    if (!handlerRunsOn(this))
        deleteLater();
    // Runs after the window has left the collection. Hidden windows still count as loaded, so the
    // program goes on while any of them remains.
    if (Forms::loaded().isEmpty() && lastUnloaded())
        lastUnloaded()();
    return true;
}

void Form::closeEvent(QCloseEvent* event) {
    // Qt's close is always ignored; the window hides only if Unload is not cancelled, as a handler
    // with mode vbFormControlMenu.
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
    // Minimising also raises Form_Resize, even though the client size may stay the same.
    if (event->type() == QEvent::WindowStateChange && loaded_ && (windowState() & Qt::WindowMinimized))
        Forms::raise(this, [this] { Form_Resize(); });
}

void Form::setPicture(const QPixmap& picture) {
    picture_.set(picture);
    update();
}

void Form::setPictureDue(std::function<QPixmap()> make) {
    setPictureDueUnpainted(std::move(make));
    update();
}

void Form::setPictureDueUnpainted(std::function<QPixmap()> make) {
    picture_.setDue(std::move(make));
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
    // width and height are outer sizes, so the frame's extra pixels are taken off before resize.
    // For example, a width that maps to 400 px with an 8 px frame resizes the client to 392 px; a
    // result below zero is clamped to 0.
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
    // Goes through Move so the frame is taken off, just as for a full move.
    Move(Left(), Top(), v, Height());
}
void Form::setHeight(double v) {
    Move(Left(), Top(), Width(), v);
}
