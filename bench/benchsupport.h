#pragma once

// What the two measured programs of the benchmark share, so that the viewer
// and the bare web view are measured the same way: the clock, the moment a
// window counts as shown, the pages loaded, the load timing and the memory of
// the process tree, and the lines they print for the comparing driver.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

class QEventLoop;
class QWebEngineView;
class QWidget;

namespace bench {

// Milliseconds on the monotonic clock, which all processes of a machine share.
double nowMs();

// The moment this process was started: the driver hands it over in
// ZELVORA_BENCH_START_MS (taken just before it started the process); a
// program started by hand counts from its first call of this function.
double startMs();

// Milliseconds of processor time that the calling thread has used.
double threadCpuMs();

// Records when each step of a start ended, relative to startMs(), with the
// processor time the main thread had used by then (the rest of the time it
// waited, for the engine's processes, say), and prints them as
// "step NAME MS CPU_MS" lines.
class Steps {
public:
    void mark(const char* name);
    void print() const;

private:
    struct Mark {
        const char* name;
        double ms, cpuMs;
    };
    QVector<Mark> marks_;
};

// Shows `window` and waits until it is exposed and has painted itself once.
// False if that does not happen within the time limit.
bool showAndWaitUntilPainted(QWidget* window, int timeoutMs = 30000);

// The local pages the benchmark loads: a departure board of 200 rows and an
// empty page, in a temporary folder.
class Pages {
public:
    Pages();
    bool ok() const { return ok_; }
    QString board() const { return board_; }
    QString blank() const { return blank_; }

private:
    QTemporaryDir dir_;
    QString board_, blank_;
    bool ok_ = false;
};

// Times page loads: `navigate` starts loading an address and returns; the
// caller connects the end of a load (QWebEngineView::loadFinished) to
// finished(). Loads the board page and the empty page in turn, so that each
// load of the board is a real one; returns the board's load times, or an
// empty list if a load did not end within the limit.
class LoadTimer : public QObject {
    Q_OBJECT
public:
    explicit LoadTimer(std::function<void(const QString&)> navigate);
    QVector<double> boardLoads(const Pages& pages, int loads, int timeoutMs = 30000);
    void finished();

private:
    bool load(const QString& address, int timeoutMs, double* ms);

    std::function<void(const QString&)> navigate_;
    bool finished_ = false;
    QEventLoop* loop_ = nullptr;
};

// Resident memory of this process and all its descendants (the browser
// engine's processes), in KiB, and how many processes that is.
long treeResidentKiB(int* processes);

// One run: shows `window` (a "shown" step), times the board's loads through
// `navigate`, whose end `view` reports, waits for the engine's processes to
// settle and prints the steps and the figures: "shown MS" since the process
// started, "load MS" (median of the board's loads), "rss KIB", "processes N".
// Returns the process's exit code.
int measure(Steps& steps, QWidget* window, QWebEngineView* view,
            const std::function<void(const QString&)>& navigate);

} // namespace bench
