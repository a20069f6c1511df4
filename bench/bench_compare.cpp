// Runs the viewer's benchmark program and the bare web view's in turn, each
// run a process of its own, and prints each figure of both (median and
// spread) with their ratio, then where the time of a start goes. Not a test:
// nothing here passes or fails on a time.
//
//   bench_compare [--runs N] VIEWER_BENCH BAREVIEW_BENCH
#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The figures of one run, as the program printed them ("name value" lines,
// "step name ms" for the steps of the start).
struct Step {
    QString name;
    double ms, cpuMs;
};
struct Run {
    QMap<QString, double> figures;
    QVector<Step> steps;
};

bool runOnce(const QString& program, Run* run)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const double start = nowMs();
    env.insert(QStringLiteral("ZELVORA_BENCH_START_MS"), QString::number(start, 'f', 3));
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit code %d):\n%s\n", qPrintable(program),
                     process.exitCode(), process.readAllStandardError().right(2000).constData());
        return false;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 4 && words[0] == "step")
            run->steps.append(
                {QString::fromLatin1(words[1]), words[2].toDouble(), words[3].toDouble()});
        else if (words.size() == 2)
            run->figures.insert(QString::fromLatin1(words[0]), words[1].toDouble());
    }
    return run->figures.contains(QStringLiteral("shown"))
        && run->figures.contains(QStringLiteral("rss"));
}

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread spreadOf(QVector<double> values)
{
    Spread s;
    if (values.isEmpty())
        return s;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

QVector<double> figure(const QVector<Run>& runs, const QString& name, double scale = 1)
{
    QVector<double> values;
    for (const Run& run : runs)
        values.append(run.figures.value(name) * scale);
    return values;
}

// The median time of a step since the end of the one before, and the median
// processor time the main thread used in it.
QPair<double, double> stepMedians(const QVector<Run>& runs, const QString& name)
{
    QVector<double> ms, cpuMs;
    for (const Run& run : runs) {
        for (int i = 0; i < run.steps.size(); ++i) {
            if (run.steps[i].name != name)
                continue;
            ms.append(run.steps[i].ms - (i > 0 ? run.steps[i - 1].ms : 0));
            cpuMs.append(run.steps[i].cpuMs - (i > 0 ? run.steps[i - 1].cpuMs : 0));
        }
    }
    return {spreadOf(ms).median, spreadOf(cpuMs).median};
}

QString cell(const Spread& s, const char* unit)
{
    return QStringLiteral("%1 %2 (%3-%4)")
        .arg(s.median, 0, 'f', 1)
        .arg(QLatin1String(unit))
        .arg(s.min, 0, 'f', 1)
        .arg(s.max, 0, 'f', 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 7;
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = qMax(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_compare [--runs N] VIEWER_BENCH BAREVIEW_BENCH\n");
        return 2;
    }
    const QString programs[2] = {args[0], args[1]};

    QVector<Run> results[2];
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        // Alternate, and alternate which of the two goes first, so that a
        // change in the machine's load falls on both alike.
        for (int k = 0; k < 2; ++k) {
            const int which = (i + k) % 2;
            Run run;
            if (runOnce(programs[which], &run))
                results[which].append(run);
            else
                ++failures;
        }
        std::fprintf(stderr, "run %d of %d done\n", i + 1, runs);
    }
    if (results[0].isEmpty() || results[1].isEmpty()) {
        std::fprintf(stderr, "no run of one of the programs succeeded\n");
        return 1;
    }

    std::printf("%d runs of each (viewer %lld, bare view %lld succeeded), alternating; "
                "median (min-max)\n\n",
                runs, static_cast<long long>(results[0].size()),
                static_cast<long long>(results[1].size()));
    std::printf("| figure | viewer | bare view | ratio |\n|---|---|---|---|\n");
    struct Row {
        const char* label;
        const char* name;
        const char* unit;
        double scale;
    };
    const Row rows[] = {
        {"start to main window shown", "shown", "ms", 1},
        {"navigate to local page loaded", "load", "ms", 1},
        {"resident memory, process tree", "rss", "MiB", 1 / 1024.0},
    };
    for (const Row& row : rows) {
        const Spread viewer = spreadOf(figure(results[0], QLatin1String(row.name), row.scale));
        const Spread bare = spreadOf(figure(results[1], QLatin1String(row.name), row.scale));
        std::printf("| %s | %s | %s | %.2f |\n", row.label, qPrintable(cell(viewer, row.unit)),
                    qPrintable(cell(bare, row.unit)),
                    bare.median > 0 ? viewer.median / bare.median : 0.0);
    }

    // The steps both programs mark, in their order.
    const std::pair<const char*, const char*> stepNames[] = {
        {"main", "process start to main(): loading the program and its libraries"},
        {"application", "the application object"},
        {"windows", "the windows created (the viewer's four; the bare view's one)"},
        {"shown", "the main window shown and painted once"},
    };
    std::printf("\nWhere the start goes: median ms of each step, from the end of the one before,"
                "\nand of it the main thread's processor time\n\n");
    std::printf("| step | viewer | viewer, processor | bare view | bare view, processor |\n"
                "|---|---|---|---|---|\n");
    for (const auto& [name, text] : stepNames) {
        const auto viewer = stepMedians(results[0], QLatin1String(name));
        const auto bare = stepMedians(results[1], QLatin1String(name));
        std::printf("| %s | %.1f | %.1f | %.1f | %.1f |\n", text, viewer.first, viewer.second,
                    bare.first, bare.second);
    }
    if (failures)
        std::printf("\n%d runs failed and are left out\n", failures);
    return failures ? 1 : 0;
}
