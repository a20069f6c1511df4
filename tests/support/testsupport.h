#pragma once

#include <QByteArray>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

class QComboBox;
class QWidget;

namespace testsupport {

// How long a test waits for what it expects before it gives up: generous,
// since the machine may be loaded; a wait ends as soon as its condition holds.
inline constexpr int Patience = 120000;

// How a program makes its application object.
struct Program {
    const char* name;
    const char* title;
    // A program that hosts the browser engine prepares it before the
    // application exists; its tests keep it away from every host but this machine.
    bool hostsBrowser;
};
inline constexpr Program Viewer{"zelvora", "Zelvora 2.3.0.0", true};

// Creates the application object as the program does, then makes the test
// object and runs it.
int runTests(int argc, char** argv, const Program& program,
             const std::function<std::unique_ptr<QObject>()>& makeTests);

// Runs the start of a program (Application::run) with `whileRunning` called
// from its event loop. Should the loop not have ended after `timeoutMs`, it
// is ended with -1, so that the test fails instead of hanging.
int runProgram(const std::function<void()>& createForms, const std::function<void()>& whileRunning,
               int timeoutMs = Patience);

// What a message box showed.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

BoxSeen look(const QMessageBox* box);

// Calls `action` with the next message box, from inside the event loop that
// serves it: the active modal window when that is a message box, or else a
// box without owner that was not yet shown when the wait began. Gives up
// after `timeoutMs`.
void withNextBox(const std::function<void(QMessageBox*)>& action, int timeoutMs = Patience);

// Answers the next message box: records what it shows and presses its
// default button (or its only one), after running `whileShown`. Gives up
// after `timeoutMs`.
void answerNextBox(BoxSeen* seen, int timeoutMs = Patience,
                   const std::function<void()>& whileShown = {});

// Calls `action` with the next modal window that appears (any kind), from
// inside its event loop. Gives up after `timeoutMs`.
void withNextModal(const std::function<void(QWidget*)>& action, int timeoutMs = Patience);

// Picks the item with this caption in a picker as a user does with the mouse:
// opens its list and clicks the item. False if there is no such item.
bool pickWithMouse(QComboBox* picker, const QString& caption);

// Clicks into a picker's edit part and, once it has the focus, types text
// into it, as a user does, letters outside ASCII (umlauts) included, which
// QTest::keyClicks does not take. False if the picker took no focus.
bool typeInto(QComboBox* picker, const QString& text);

// Turns the mouse wheel by `notches` (positive: away from the user) with the
// pointer over the middle of `over`, delivered to its window as the window
// system delivers a wheel event: the widget under the pointer gets it.
void turnWheel(QWidget* over, int notches);

// A small HTTP server on 127.0.0.1 serving fixed pages by path.
class HttpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);
    void setPage(const QString& path, const QByteArray& html);
    QUrl url(const QString& path) const;
    int requests() const { return requests_; }

private:
    void serve();
    QMap<QString, QByteArray> pages_;
    int requests_ = 0;
};

} // namespace testsupport

#define ZELVORA_PROGRAM_TEST_MAIN(program, TestClass)                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        return testsupport::runTests(argc, argv, program,                                          \
                                     [] { return std::unique_ptr<QObject>(new TestClass); });      \
    }

#define ZELVORA_TEST_MAIN(TestClass) ZELVORA_PROGRAM_TEST_MAIN(testsupport::Viewer, TestClass)
