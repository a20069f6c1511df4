// One run of the viewer for the benchmark: the time from the process's start
// to its main window shown, the steps of that start, the time from Navigate
// to a local board page loaded, and the resident memory of the viewer with
// the browser engine's processes. Not a test: it measures and prints, and
// bench_compare runs it in turn with the bare web view.
#include "Unit1.h"
#include "application.h"
#include "benchsupport.h"
#include "startup.h"
#include "webbrowser.h"

#include <QWebEngineView>

#include <cstdio>

int main(int argc, char** argv)
{
    bench::Steps steps;
    steps.mark("main");
    platform::prepareBrowserEngine();
    platform::Application app(argc, argv);
    app.setTitle(QString::fromLatin1(zelvora::ApplicationTitle));
    app.identify(QStringLiteral(ZELVORA_APP_ID));
    steps.mark("application");

    zelvora::createForms();
    steps.mark("windows");
    // The start-up activation (stored settings, splash) is not part of these figures.
    zelvora::Form1->OnActivate = {};
    platform::WebBrowser* browser = zelvora::Form1->WebBrowser5;
    // The end of a load is the engine's, seen on the view inside the control.
    auto* view = browser->findChild<QWebEngineView*>();
    if (!view) {
        std::fprintf(stderr, "the browser control holds no web view\n");
        return 1;
    }
    return bench::measure(steps, zelvora::Form1, view,
                          [browser](const QString& address) { browser->Navigate(address); });
}
