#include "windowplacement.h"

#include "application.h"
#include "attached.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace platform {

namespace {

QWidget* mainWindow()
{
    auto* app = Application::instance();
    return app ? app->mainForm() : nullptr;
}

QPoint desktopCentre(const QWidget* window)
{
    return window->screen()->virtualGeometry().center();
}

bool frameless(const QWidget* window)
{
    return window->windowFlags() & Qt::FramelessWindowHint;
}

// The frame the window manager put around the window; null until it has told.
QMargins knownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The frame a window will get: its own once known, else that of a visible
// window with a title bar whose frame is known, the main window first. The
// window manager draws the same title bar and borders around both.
QMargins expectedFrame(const QWidget* window)
{
    if (frameless(window))
        return {};
    const QMargins own = knownFrame(window);
    if (!own.isNull())
        return own;
    QWidgetList others = QApplication::topLevelWidgets();
    if (QWidget* main = mainWindow())
        others.prepend(main);
    for (const QWidget* other : others) {
        if (other == window || !other->isVisible() || frameless(other))
            continue;
        const QMargins frame = knownFrame(other);
        if (!frame.isNull())
            return frame;
    }
    return {};
}

// A window's outer rectangle on the screen, frame included as far as known.
QRect frameRect(const QWidget* window)
{
    return window->geometry().marginsAdded(knownFrame(window));
}

// Places one window: centres it, frame included, each time it is told to, and
// again once its frame is known where it had to be guessed; for a secondary
// window also at each show, with the transient parent and the Esc key.
class Placer : public QObject {
public:
    explicit Placer(QWidget* window)
        : QObject(window),
          window_(window)
    {
        window->installEventFilter(this);
    }

    static Placer* of(QWidget* window)
    {
        if (auto* placer = attached<Placer>(window))
            return placer;
        return new Placer(window);
    }

    void centreOn(std::function<QPoint()> centre)
    {
        centre_ = std::move(centre);
        frame_ = expectedFrame(window_);
        // Until the window is up on the screen, a change of its size (a box
        // that lays itself out as it is shown) keeps it centred.
        settling_ = !exposed();
        awaitingFrame_ = !frameless(window_) && knownFrame(window_).isNull();
        watchHandle();
        apply();
    }

    bool isSecondary() const { return secondary_; }

    void makeSecondary(Placement placement, EscapeKey escape)
    {
        secondary_ = true;
        placement_ = placement;
        escape_ = escape;
        QWidget* main = mainWindow();
        if (main && main != window_ && main != watchedMain_) {
            main->installEventFilter(this);
            watchedMain_ = main;
        }
    }

    // Run when a secondary window is about to be shown.
    void showSecondary()
    {
        keepWithMain();
        switch (placement_) {
        case Placement::DesktopCentre:
            centreOn([w = window_] { return desktopCentre(w); });
            break;
        case Placement::ScreenCentre:
            centreOn([w = window_] { return w->screen()->geometry().center(); });
            break;
        case Placement::MainFormCentre:
            centreOn([w = window_] {
                const QWidget* main = mainWindow();
                return main && main != w ? frameRect(main).center() : desktopCentre(w);
            });
            break;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Show:
                if (secondary_ && !event->spontaneous())
                    showSecondary();
                break;
            case QEvent::WinIdChange:
                // The native window was made anew (a window that hosts the
                // browser engine is, when first shown): it is watched, and
                // told its transient parent and its modality, again; the
                // window manager keeps a modal window above its main window.
                watchHandle();
                if (secondary_ && window_->isVisible())
                    keepWithMain();
                if (QWindow* handle = window_->windowHandle();
                    handle && handle->modality() != window_->windowModality())
                    handle->setModality(window_->windowModality());
                break;
            case QEvent::Hide:
                if (!event->spontaneous())
                    settling_ = awaitingFrame_ = false;
                break;
            case QEvent::Resize:
                if (settling_ && window_->isVisible() && !exposed())
                    apply();
                frameKnownYet();
                break;
            case QEvent::KeyPress:
                if (escape_ == EscapeKey::Ignored
                    && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
                    return true;
                break;
            case QEvent::Move:
            case QEvent::WindowActivate:
            case QEvent::UpdateRequest:
            case QEvent::Paint:
                frameKnownYet();
                break;
            default:
                break;
            }
        } else if (watched == watchedMain_) {
            if (event->type() == QEvent::WindowActivate
                || (event->type() == QEvent::WindowStateChange && !watchedMain_->isMinimized()))
                bringBack();
        } else if (watched == watchedHandle_ && event->type() == QEvent::Expose) {
            settling_ = false;
            frameKnownYet();
        }
        return false;
    }

private:
    void keepWithMain()
    {
        QWidget* main = mainWindow();
        QWindow* own = window_->windowHandle();
        if (main && main != window_ && own)
            own->setTransientParent(main->windowHandle());
    }

    void watchHandle()
    {
        QWindow* handle = window_->windowHandle();
        if (handle && handle != watchedHandle_) {
            handle->installEventFilter(this);
            watchedHandle_ = handle;
        }
    }

    bool exposed() const
    {
        const QWindow* handle = window_->windowHandle();
        return handle && handle->isExposed();
    }

    // A window that blocks the main window and was minimised on its own comes
    // back when the user returns to the main window.
    void bringBack()
    {
        if (!window_->isVisible() || !window_->isMinimized() || !window_->isModal())
            return;
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->raise();
        window_->activateWindow();
    }

    // The window with its frame of `frame_` centred on the centre.
    void apply()
    {
        if (!centre_)
            return;
        QRect outer(QPoint(), window_->size().grownBy(frame_));
        outer.moveCenter(centre_());
        window_->setGeometry(
            QRect(outer.topLeft() + QPoint(frame_.left(), frame_.top()), window_->size()));
    }

    // Once the window manager has told the window's frame, the window is
    // placed again if that frame differs from the one it was placed by.
    void frameKnownYet()
    {
        if (!awaitingFrame_)
            return;
        const QMargins frame = knownFrame(window_);
        if (frame.isNull())
            return;
        // Framed by the window manager: the window is up on the screen.
        awaitingFrame_ = settling_ = false;
        if (frame != frame_) {
            frame_ = frame;
            apply();
        }
    }

    QWidget* window_;
    QPointer<QWindow> watchedHandle_;
    QPointer<QWidget> watchedMain_;
    std::function<QPoint()> centre_;
    QMargins frame_;
    bool settling_ = false;
    bool awaitingFrame_ = false;
    bool secondary_ = false;
    Placement placement_ = Placement::DesktopCentre;
    EscapeKey escape_ = EscapeKey::Closes;
};

} // namespace

void centreOnDesktop(QWidget* window)
{
    Placer::of(window)->centreOn([window] { return desktopCentre(window); });
}

void showAsSecondaryWindow(QWidget* window, Placement placement, EscapeKey escape)
{
    Placer* placer = Placer::of(window);
    const bool first = !placer->isSecondary();
    placer->makeSecondary(placement, escape);
    // Called from the window's own show event for the first time: the filter
    // saw that show before it knew the window; it runs every later show itself.
    if (first && window->isVisible())
        placer->showSecondary();
}

} // namespace platform
