#pragma once

#include "windowplacement.h"

#include <QApplication>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Text of the default error box: a full stop is appended only when the
// message's last character sorts after "." in character-code order, so a
// message that already ends in a quotation mark or a full stop gets none.
QString errorBoxText(const QString& message);

// Must run before the application object exists: the embedded browser engine
// needs shared OpenGL contexts, and it refuses to start as root with its
// sandbox on (the sandbox is turned off for root only).
void prepareBrowserEngine();

// The application object of a program: its title, the windows it owns (the
// first one created is the main window; closing the main window ends the event
// loop), and the default handler that shows an error escaping an event handler
// in the error box and lets the program go on.
//
// The programs read no command-line argument: of argc and argv the toolkit is
// handed the program's name alone, so that no option of Qt's (-reverse,
// -style, ...) changes what the program does. The toolkit's own texts (the
// print dialog, the standard buttons) are German whatever the locale and the
// interface language: Qt's German translations are loaded at start.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* instance();

    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }

    QWidget* mainForm() const { return mainForm_; }

    // Tells the desktop which program this is: the product version, the name
    // of its desktop entry (without ".desktop", by which the desktop finds the
    // entry and its icon for the program's windows) and the product's icon as
    // the windows' icon.
    void identify(const QString& desktopEntry);

    // Creates a window owned by the application and stores it in its reference.
    template <class Form>
    Form* createForm(Form*& reference)
    {
        auto* form = new Form();
        adopt(form);
        reference = form;
        return form;
    }
    void adopt(QWidget* form);

    // Runs the start of a program: creates its windows, shows the main window
    // and runs the event loop until the main window closes. An error while the
    // windows are created is shown in the run-time library's box
    // ("Anwendungsfehler") and gives exit code 1. The windows are destroyed
    // when the loop has ended.
    int run(const std::function<void()>& createForms);

    // Runs an event handler: an error it raises is shown in the error box with
    // the title as caption, and the rest of the handler is skipped.
    static void guard(const std::function<void()>& handler);

    // The default error box for an error that escaped a handler.
    void showException(const std::exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void destroyForms();

    QString title_;
    QWidget* mainForm_ = nullptr;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

} // namespace platform
