/*
 * Measures one start of a window and the page loads that follow it, and prints the result for the
 * driver. measure() leads: it waits for the first exposed paint, writes the pages, times the
 * loads, pauses, then sums the memory of the process tree. The times of the start count from the
 * origin that startMs() fixes. The waits run nested event loops that an event or a time limit
 * ends, so they belong on the GUI thread. A step that fails ends the run before any figure is
 * printed.
 */
#include "benchsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double startMs()
{
    // The static is set once, by the first call, and later calls return the same origin. A
    // variable that is missing or no number leaves ok false, and the current time is taken.
    static const double start = [] {
        bool ok = false;
        const double handed = qEnvironmentVariable("ZELVORA_BENCH_START_MS").toDouble(&ok);
        return ok ? handed : nowMs();
    }();
    return start;
}

double threadCpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

void Steps::mark(const char* name)
{
    // Only the pointer to the name is kept, so it must stay valid until print(); string literals
    // do.
    marks_.append({name, nowMs() - startMs(), threadCpuMs()});
}

void Steps::print() const
{
    for (const Mark& mark : marks_)
        std::printf("step %s %.1f %.1f\n", mark.name, mark.ms, mark.cpuMs);
}

namespace {

// Notes the first paint of a window or of a control in it, once it is exposed
// (a web view paints only through the control inside it).
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* window, QEventLoop* loop)
        : window_(window),
          loop_(loop)
    {}
    bool painted = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            const auto* widget = qobject_cast<QWidget*>(receiver);
            painted = widget && widget->window() == window_ && window_->windowHandle()
                && window_->windowHandle()->isExposed();
            // The loop ends once this paint has been delivered.
            if (painted)
                loop_->quit();
        }
        // False passes the event on; true would swallow the paint and leave the control undrawn.
        return false;
    }

private:
    QWidget* window_;
    QEventLoop* loop_;
};

} // namespace

bool showAndWaitUntilPainted(QWidget* window, int timeoutMs)
{
    QEventLoop loop;
    PaintWatch watch(window, &loop);
    qApp->installEventFilter(&watch);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // show() may deliver the paint itself. quit() does nothing to a loop that is not yet running,
    // so the flag is tested before exec(), which would otherwise wait out the time limit.
    window->show();
    window->activateWindow();
    // A paint is delivered for the whole window at once, so once the event in
    // which it came is processed, the window stands drawn.
    if (!watch.painted)
        loop.exec();
    qApp->removeEventFilter(&watch);
    return watch.painted;
}

Pages::Pages()
{
    if (!dir_.isValid())
        return;
    board_ = dir_.filePath(QStringLiteral("board.html"));
    blank_ = dir_.filePath(QStringLiteral("blank.html"));
    QFile board(board_);
    QFile blank(blank_);
    if (!board.open(QIODevice::WriteOnly) || !blank.open(QIODevice::WriteOnly))
        return;
    board.write("<html><body><table>");
    for (int row = 0; row < 200; ++row)
        board.write(QByteArray("<tr><td>LH ") + QByteArray::number(1000 + row)
                    + "</td><td>Hamburg</td><td>09:05</td><td>planmaessig</td></tr>");
    board.write("</table></body></html>");
    blank.write("<html><body></body></html>");
    ok_ = board.error() == QFile::NoError && blank.error() == QFile::NoError;
}

LoadTimer::LoadTimer(std::function<void(const QString&)> navigate)
    : navigate_(std::move(navigate))
{}

void LoadTimer::finished()
{
    finished_ = true;
    if (loop_)
        loop_->quit();
}

bool LoadTimer::load(const QString& address, int timeoutMs, double* ms)
{
    // Cleared before navigating, because navigate_ may report the end before it returns; the flag
    // then keeps the loop from starting.
    finished_ = false;
    QEventLoop loop;
    loop_ = &loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    const double begin = nowMs();
    navigate_(address);
    // Waits in an event loop as a program does, not by polling.
    if (!finished_)
        loop.exec();
    *ms = nowMs() - begin;
    // The loop dies with this call, so a finished() that comes after the time limit must find no
    // pointer to it.
    loop_ = nullptr;
    return finished_;
}

QVector<double> LoadTimer::boardLoads(const Pages& pages, int loads, int timeoutMs)
{
    QVector<double> board;
    for (int i = 0; i < loads; ++i) {
        double ms = 0;
        if (!load(pages.board(), timeoutMs, &ms))
            return {};
        // Only the board's time is kept; the blank page's lands in ms and is dropped. With loads =
        // 5, ten pages are loaded and five times returned.
        board.append(ms);
        if (!load(pages.blank(), timeoutMs, &ms))
            return {};
    }
    return board;
}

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
    // From "42 (a b) S 7 ..." the cut below leaves "S 7 ...", so field 1 is the parent, 7. A
    // process already gone gives an empty string, which matches nothing in the tree.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name may hold blanks; the fields after its closing bracket do not.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? QString::fromLatin1(fields.at(1)) : QString();
}

} // namespace

long treeResidentKiB(int* processes)
{
    const QStringList all
        = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList tree{QString::number(getpid())};
    // The list is walked until a pass adds nothing, since a child may be listed before its parent.
    // With own id 50, 300 a child of 50 and 200 a child of 300, the first pass adds 300, the
    // second 200, the third nothing.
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

int measure(Steps& steps, QWidget* window, QWebEngineView* view,
            const std::function<void(const QString&)>& navigate)
{
    if (!showAndWaitUntilPainted(window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    steps.mark("shown");
    const double shownMs = nowMs() - startMs();

    // Must outlive the loads: its temporary folder is removed with it.
    const Pages pages;
    if (!pages.ok()) {
        std::fprintf(stderr, "the pages could not be written\n");
        return 1;
    }
    LoadTimer timer(navigate);
    QObject::connect(view, &QWebEngineView::loadFinished, &timer, &LoadTimer::finished);
    QVector<double> loads = timer.boardLoads(pages, 5);
    if (loads.isEmpty()) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    std::sort(loads.begin(), loads.end());

    QTest::qWait(500);
    int processes = 0;
    const long kib = treeResidentKiB(&processes);
    steps.print();
    std::printf("shown %.1f\n", shownMs);
    std::printf("load %.1f\n", loads.at(loads.size() / 2));
    std::printf("rss %ld\n", kib);
    std::printf("processes %d\n", processes);
    std::fflush(stdout);
    return 0;
}

} // namespace bench
