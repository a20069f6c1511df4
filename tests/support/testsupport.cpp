/*
 * Starts test programs and plays the user for them: answers boxes and modal windows, sends mouse,
 * key and wheel input, and serves pages over local HTTP. The window helpers return at once, having
 * only armed a polling timer, so a test calls them before the code that opens the window; the
 * action then runs from the event loop serving that window. Whatever the action refers to must
 * live until it has run or its time is up. The HTTP server likewise answers only while an event
 * loop turns.
 */
#include "testsupport.h"

#include "application.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace testsupport {

namespace {

// Tests load pages from this machine only; anything else is refused before it
// leaves the browser engine.
class LoopbackOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const QString host = url.host();
        const bool local = url.isLocalFile() || url.scheme() == QLatin1String("data")
            || url.scheme() == QLatin1String("qrc") || host == QLatin1String("127.0.0.1")
            || host == QLatin1String("localhost");
        if (!local)
            info.block(true);
    }
};

// Polls for a window that `find` gives and hands it to `handle`, until it
// takes it or the time is up.
void pollFor(const std::function<QWidget*()>& find, const std::function<bool(QWidget*)>& handle,
             int timeoutMs)
{
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    // The timer has to outlive this call, so it belongs to the application, which must already
    // exist.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, handle, deadline] {
        if (QWidget* window = find()) {
            if (handle(window)) {
                timer->stop();
                // Deleted later, since the timer is still emitting the signal that runs this
                // lambda.
                timer->deleteLater();
                return;
            }
        }
        // The search comes before this check, so even a timeout of 0 gets one look, at the first
        // tick after about 20 ms. When time runs out, `handle` is not called and nothing is
        // reported; a caller of answerNextBox sees it by BoxSeen::shown still being false.
        if (deadline->hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// The guarded pointers turn null when a box is destroyed, so a new box at the same address is not
// mistaken for one in an older list.
QList<QPointer<QMessageBox>> shownBoxes()
{
    QList<QPointer<QMessageBox>> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

} // namespace

int runTests(int argc, char** argv, const Program& program,
             const std::function<std::unique_ptr<QObject>()>& makeTests)
{
    if (program.hostsBrowser)
        platform::prepareBrowserEngine();
    platform::Application app(argc, argv);
    app.setApplicationName(QString::fromLatin1(program.name));
    app.setTitle(QString::fromLatin1(program.title));
    if (program.hostsBrowser) {
        auto* interceptor = new LoopbackOnly(&app);
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(interceptor);
    }
    // Made after the application, and so destroyed before it.
    const std::unique_ptr<QObject> tests = makeTests();
    return QTest::qExec(tests.get(), argc, argv);
}

int runProgram(const std::function<void()>& createForms, const std::function<void()>& whileRunning,
               int timeoutMs)
{
    auto* app = platform::Application::instance();
    QTimer::singleShot(0, app, whileRunning);
    // The time spent in `createForms` counts against the timeout too. Being local, the timer is
    // gone on return and cannot end a later run.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, app, [app] { app->exit(-1); });
    failsafe.start(timeoutMs);
    return app->run(createForms);
}

BoxSeen look(const QMessageBox* box)
{
    BoxSeen seen;
    seen.shown = true;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* b : box->buttons())
        seen.buttons << b->text();
    return seen;
}

void withNextBox(const std::function<void(QMessageBox*)>& action, int timeoutMs)
{
    const QList<QPointer<QMessageBox>> before = shownBoxes();
    auto find = [before]() -> QWidget* {
        // A modal window that is no message box gives null here, so polling goes on and boxes
        // without owner are not considered while it is active. A modal box is taken even if it was
        // already open when the wait began.
        if (QWidget* modal = QApplication::activeModalWidget())
            return qobject_cast<QMessageBox*>(modal);
        for (const QPointer<QMessageBox>& box : shownBoxes()) {
            if (!box->parentWidget() && !before.contains(box))
                return box;
        }
        return nullptr;
    };
    pollFor(
        find,
        [action](QWidget* box) {
            action(static_cast<QMessageBox*>(box));
            return true;
        },
        timeoutMs);
}

void answerNextBox(BoxSeen* seen, int timeoutMs, const std::function<void()>& whileShown)
{
    withNextBox(
        [seen, whileShown](QMessageBox* box) {
            // Runs before the recording, so a change it makes to the box is recorded too. The
            // press comes last because it can end the box.
            if (whileShown)
                whileShown();
            *seen = look(box);
            QAbstractButton* press = box->defaultButton();
            if (!press && !box->buttons().isEmpty())
                press = box->buttons().first();
            if (press)
                press->click();
            else
                box->close();
        },
        timeoutMs);
}

// Keeps no list of earlier windows: a modal window already active at the call is taken at the
// first tick.
void withNextModal(const std::function<void(QWidget*)>& action, int timeoutMs)
{
    pollFor([] { return QApplication::activeModalWidget(); },
            [action](QWidget* modal) {
                action(modal);
                return true;
            },
            timeoutMs);
}

bool pickWithMouse(QComboBox* picker, const QString& caption)
{
    const int index = picker->findText(caption, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    picker->showPopup();
    QAbstractItemView* view = picker->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, Patience))
        return false;
    const QModelIndex item = view->model()->index(index, 0);
    // An item scrolled out of a long list has its rectangle outside the viewport, where the click
    // would miss it.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    return picker->currentIndex() == index;
}

namespace {

void typeText(QWidget* into, const QString& text)
{
    for (const QChar c : text) {
        // Qt's key codes for Latin-1 letters are those of the capitals: ü (0xFC) goes out as key
        // 0xDC, with the text still ü.
        if (c.unicode() < 0x80)
            QTest::keyClick(into, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, into, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

} // namespace

bool typeInto(QComboBox* picker, const QString& text)
{
    QTest::mouseClick(picker->lineEdit(), Qt::LeftButton);
    // The picker is the focus proxy of its line edit, so the picker is the one to ask. It must be
    // editable, or there is no line edit to click.
    if (!QTest::qWaitFor([picker] { return picker->hasFocus(); }, 5000))
        return false;
    typeText(QApplication::focusWidget(), text);
    return true;
}

void turnWheel(QWidget* over, int notches)
{
    QWidget* window = over->window();
    const QPoint local = over->mapTo(window, over->rect().center());
    const QPoint global = over->mapToGlobal(over->rect().center());
    // One notch is 120 units of angle: two notches towards the user give -240.
    QWheelEvent wheel(QPointF(local), QPointF(global), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As QTest delivers its key events: marked as coming from the window
    // system, so that the widget under the pointer passes on what it ignores.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // The window handle exists only once the native window does, so `over` must be in a window
    // that has been shown.
    QCoreApplication::instance()->notify(window->windowHandle(), &wheel);
}

HttpServer::HttpServer(QObject* parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &HttpServer::serve);
    // Port 0 lets the system choose a free port, which url() reads back. A failure to listen shows
    // only in isListening().
    listen(QHostAddress::LocalHost, 0);
}

void HttpServer::setPage(const QString& path, const QByteArray& html)
{
    pages_.insert(path, html);
}

QUrl HttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void HttpServer::serve()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto answer = [this, socket] {
            // Peeking leaves an incomplete request in the buffer: after "GET /bo" nothing happens
            // until a later readyRead completes the headers.
            const QByteArray request = socket->peek(socket->bytesAvailable());
            if (!request.contains("\r\n\r\n"))
                return;
            socket->readAll();
            ++requests_;
            // "GET /board HTTP/1.1" gives "/board" as its second word. The lookup is exact, so a
            // query string would count as part of the path.
            const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
            const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
            const auto page = pages_.constFind(path);
            QByteArray body
                = page != pages_.constEnd() ? *page : QByteArray("<html>not found</html>");
            QByteArray status = page != pages_.constEnd() ? "200 OK" : "404 Not Found";
            socket->write("HTTP/1.0 " + status
                          + "\r\nContent-Type: text/html; charset=utf-8\r\n"
                            "Content-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                          + body);
            // Closes once the pending bytes are written; the disconnected signal then deletes the
            // socket.
            socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::readyRead, socket, answer);
        // The request may have arrived before the connection was taken.
        if (socket->bytesAvailable() > 0)
            answer();
    }
}

} // namespace testsupport
