// One run of a bare web view for the benchmark, the floor the viewer is
// compared with: a window of the viewer's client size holding nothing but a
// QWebEngineView, measured exactly as viewer_bench measures the viewer.
#include "benchsupport.h"

#include <QApplication>
#include <QWebEngineView>

#include <unistd.h>

int main(int argc, char** argv)
{
    bench::Steps steps;
    steps.mark("main");
    // What any program embedding the engine does before its application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    steps.mark("application");

    QWebEngineView view;
    view.resize(1004, 668);
    steps.mark("windows");
    return bench::measure(steps, &view, &view, [&view](const QString& address) {
        view.load(QUrl::fromLocalFile(address));
    });
}
