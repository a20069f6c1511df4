// Prints how long the viewer takes to show its main window, how long a local
// page takes to load after Navigate, and the resident memory of the viewer
// with the browser engine's processes. Not a test: it measures and prints.
#include "Unit1.h"
#include "application.h"
#include "startup.h"
#include "webbrowser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Resident set size of one process in KiB, 0 if it is gone.
long residentKiB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString parentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name may hold blanks; the fields after its closing bracket do not.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? QString::fromLatin1(fields.at(1)) : QString();
}

// This process and all its descendants.
long treeResidentKiB(int* processes)
{
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList tree{QString::number(getpid())};
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& pid : all) {
            if (!pid.front().isDigit() || tree.contains(pid))
                continue;
            if (tree.contains(parentOf(pid))) {
                tree << pid;
                grew = true;
            }
        }
    }
    long total = 0;
    for (const QString& pid : tree)
        total += residentKiB(pid);
    *processes = tree.size();
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    platform::prepareBrowserEngine();
    platform::Application app(argc, argv);
    app.setTitle(QString::fromLatin1(zelvora::ApplicationTitle));

    zelvora::createForms();
    // The start-up activation (stored settings, splash) is not part of these figures.
    zelvora::Form1->OnActivate = {};
    zelvora::Form1->show();
    if (!QTest::qWaitForWindowExposed(zelvora::Form1, 30000)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    const qint64 shownMs = sinceStart.elapsed();

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("board.html"));
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("<html><body><table>");
    for (int row = 0; row < 200; ++row)
        file.write(QByteArray("<tr><td>LH ") + QByteArray::number(1000 + row)
                   + "</td><td>Hamburg</td><td>09:05</td><td>planmaessig</td></tr>");
    file.write("</table></body></html>");
    file.close();
    const QString blank = dir.filePath(QStringLiteral("blank.html"));
    QFile blankFile(blank);
    if (!blankFile.open(QIODevice::WriteOnly))
        return 1;
    blankFile.write("<html><body></body></html>");
    blankFile.close();

    const int runs = 5;
    qint64 loadMs[runs];
    for (int i = 0; i < runs; ++i) {
        // Waits in an event loop as the program does, not by polling.
        QEventLoop loop;
        bool loaded = false;
        auto connection = QObject::connect(zelvora::Form1->WebBrowser5, &platform::WebBrowser::ProgressChange,
                                           &loop, [&](int progress, int) {
                                               if (progress >= 100) {
                                                   loaded = true;
                                                   loop.quit();
                                               }
                                           });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        QElapsedTimer navigate;
        navigate.start();
        // Alternate between the page and an empty one, so that each load is a real one.
        zelvora::Form1->WebBrowser5->Navigate(i % 2 ? blank : page);
        loop.exec();
        if (!loaded) {
            std::fprintf(stderr, "the page did not load\n");
            return 1;
        }
        loadMs[i] = navigate.elapsed();
        QObject::disconnect(connection);
    }
    std::sort(loadMs, loadMs + runs);

    QTest::qWait(500);
    int processes = 0;
    const long kib = treeResidentKiB(&processes);

    std::printf("start to main window shown: %lld ms\n", static_cast<long long>(shownMs));
    std::printf("navigate to local page loaded: median %lld ms (min %lld, max %lld, %d runs)\n",
                static_cast<long long>(loadMs[runs / 2]), static_cast<long long>(loadMs[0]),
                static_cast<long long>(loadMs[runs - 1]), runs);
    std::printf("resident memory: %.1f MiB in %d processes (viewer and browser engine)\n",
                kib / 1024.0, processes);
    return 0;
}
