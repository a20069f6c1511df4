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

// Creates the application object as the viewer does (browser engine
// prerequisite first, then the application with its title), keeps the browser
// engine away from every host but this machine, then makes the test object
// and runs it.
int runTests(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTests);

// What a modal message box showed.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next modal message box: records what it shows and presses its
// default button (or its only one), after running `whileShown`. Gives up
// after `timeoutMs`.
void answerNextBox(BoxSeen* seen, int timeoutMs = 10000,
                   const std::function<void()>& whileShown = {});

// Calls `action` with the next modal window that appears (any kind), from
// inside its event loop. Gives up after `timeoutMs`.
void withNextModal(const std::function<void(QWidget*)>& action, int timeoutMs = 10000);

// Picks the item with this caption in a picker as a user does with the mouse:
// opens its list and clicks the item. False if there is no such item.
bool pickWithMouse(QComboBox* picker, const QString& caption);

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

#define ZELVORA_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char** argv)                                                      \
    {                                                                                    \
        return testsupport::runTests(argc, argv, [] {                                    \
            return std::unique_ptr<QObject>(new TestClass);                              \
        });                                                                              \
    }
