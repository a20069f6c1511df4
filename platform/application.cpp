#include "application.h"

#include "controls.h"
#include "imagelist.h"
#include "style.h"
#include "toolkiterror.h"
#include "version.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <unistd.h>

namespace platform {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void prepareBrowserEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

// What the toolkit is handed of the command line: the program's name alone.
// It must outlive the application object, which keeps a reference to it.
struct ProgramName {
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
};

ProgramName& programNameOf(char** argv)
{
    static char unnamed[] = "";
    static ProgramName name;
    name.argv[0] = argv && argv[0] ? argv[0] : unnamed;
    return name;
}

// Qt's German catalogues: the widgets' and dialogs' texts (print dialog,
// standard buttons) and those of the browser engine.
void loadGermanToolkitTexts(QCoreApplication* app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_de", "qtwebengine_de"}) {
        auto* translator = new QTranslator(app);
        if (translator->load(QString::fromLatin1(catalogue), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

// The message an error carries: a toolkit error's own, else what() says.
QString messageOf(const std::exception& error)
{
    if (const auto* toolkit = dynamic_cast<const ToolkitError*>(&error))
        return toolkit->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(programNameOf(argv).argc, programNameOf(argv).argv)
{
    Q_UNUSED(argc);
    loadGermanToolkitTexts(this);
    addStandInFaces();
    setStyle(new Style);
    // The program ends when its main window closes, not when the last window does.
    setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
    destroyForms();
}

void Application::identify(const QString& desktopEntry)
{
    setApplicationVersion(QStringLiteral(ZELVORA_VERSION));
    setDesktopFileName(desktopEntry);
    QIcon icon;
    for (int size : {ZELVORA_ICON_SIZES})
        icon.addPixmap(renderSvg(QStringLiteral(":/icons/zelvora.svg"), QSize(size, size)));
    setWindowIcon(icon);
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::adopt(QWidget* form)
{
    forms_.emplace_back(form);
    if (!mainForm_)
        mainForm_ = form;
}

void Application::destroyForms()
{
    mainForm_ = nullptr;
    while (!forms_.empty())
        forms_.pop_back();
}

int Application::run(const std::function<void()>& createForms)
{
    try {
        createForms();
    } catch (const std::exception& error) {
        const auto* toolkit = dynamic_cast<const ToolkitError*>(&error);
        const QString kind = toolkit ? toolkit->className() : QStringLiteral("Exception");
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Anwendungsfehler"),
                        QStringLiteral("Exception %1 in Modul %2.\n%3")
                            .arg(kind, applicationName(), errorBoxText(messageOf(error))),
                        QMessageBox::Ok);
        box.exec();
        destroyForms();
        return 1;
    }
    if (mainForm_) {
        // The main window comes up as the active window, as a newly started
        // program's window does.
        mainForm_->show();
        mainForm_->activateWindow();
    }
    const int code = exec();
    destroyForms();
    return code;
}

void Application::guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        if (auto* app = instance())
            app->showException(error);
        else
            throw;
    }
}

void Application::showException(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, title_, errorBoxText(messageOf(error)), QMessageBox::Ok,
                    activeWindow());
    box.exec();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
        return false;
    }
    // Closing the main window, by any way, tells the application to terminate.
    if (event->type() == QEvent::Close && event->isAccepted() && mainForm_ && receiver == mainForm_)
        quit();
    return handled;
}

} // namespace platform
