// The embedded browser control in the main window: navigation to web pages and
// local files, the progress reaching the bar, printing into a PDF file with
// what the print dialog leaves on the printer.
#include "mainwindowfixture.h"
#include "printedpdf.h"
#include "testsupport.h"
#include "toolkiterror.h"
#include "webbrowser.h"

#include <QPageRanges>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using zelvora::TForm1;

// QObject has to be the first base, as moc requires. The server and the folder last for the whole
// run, while the main window is opened anew for each test, so files in the folder and the request
// count carry over from test to test.
class BrowserTest : public QObject, MainWindowFixture {
    Q_OBJECT

    testsupport::HttpServer server;
    QTemporaryDir dir;

    // A file that cannot be loaded gives an empty text, so the caller's search for a phrase fails.
    static QString pdfText(const QString& path)
    {
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None)
            return {};
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text();
        return text;
    }

    // The spy is set up before Navigate so that no progress event is missed. True means only that
    // the last progress reported was 100, not that the right page came: the server's "not found"
    // page loads completely as well.
    bool loadAndWait(const QString& address)
    {
        QSignalSpy progress(form->WebBrowser5, &platform::WebBrowser::progressChange);
        form->WebBrowser5->Navigate(address);
        return QTest::qWaitFor(
            [&] { return !progress.isEmpty() && progress.last().at(0).toInt() == 100; },
            testsupport::Patience);
    }

private slots:
    void initTestCase()
    {
        // The server starts listening in its constructor, which cannot return a failure, so it is
        // checked here. A failure in this function keeps the tests from running.
        QVERIFY(server.isListening());
        QVERIFY(dir.isValid());
        server.setPage(QStringLiteral("/board"),
                       "<html><head><title>Board</title></head><body><h1>Departures Hamburg</h1>"
                       "<p>LH 2094 Muenchen 09:05</p></body></html>");
        // Three printed pages, each beginning with a section of its own.
        server.setPage(QStringLiteral("/long"),
                       "<html><body>"
                       "<h1 style='break-after: page'>Abschnitt Eins</h1>"
                       "<h1 style='break-after: page'>Abschnitt Zwei</h1>"
                       "<h1>Abschnitt Drei</h1></body></html>");
    }
    // Runs before each test function and also before each data row, so every row of printAsChosen
    // has its own window.
    void init() { QVERIFY(openMainWindow()); }
    void cleanup()
    {
        // Runs after a failed test too. The print hook is static and its lambdas refer to locals
        // of the test that set them, so it must not stay set for the next test.
        form.reset();
        platform::WebBrowser::setPrintDialog({});
    }

    void navigateWebPage()
    {
        const QString address = server.url(QStringLiteral("/board")).toString();
        QVERIFY(loadAndWait(address));
        QCOMPARE(form->WebBrowser5->url().toString(), address);
        // The progress events reach the bar through the window's handler.
        QCOMPARE(form->ProgressBar1->value(), 100);
        // The count covers the whole run and is never reset. No exact number is expected, since
        // the engine may ask for more than the page itself, such as an icon.
        QCOMPARE(server.requests() > 0, true);
    }

    void navigateReturnsAtOnce()
    {
        QSignalSpy progress(form->WebBrowser5, &platform::WebBrowser::progressChange);
        form->WebBrowser5->Navigate(server.url(QStringLiteral("/board")).toString());
        // Nothing has loaded yet when the call returns: loading needs the event loop.
        QVERIFY(progress.isEmpty() || progress.last().at(0).toInt() < 100);
        // This wait turns the event loop, which lets the load go ahead.
        QTRY_COMPARE_WITH_TIMEOUT(form->ProgressBar1->value(), 100, testsupport::Patience);
    }

    void navigateLocalFile()
    {
        const QString path = dir.filePath(QStringLiteral("linien.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>Abkuerzungen LH Lufthansa</body></html>");
        file.close();
        QVERIFY(loadAndWait(path));
        QCOMPARE(form->WebBrowser5->url(), QUrl::fromLocalFile(path));
    }

    void refusedNavigation()
    {
        QVERIFY_THROWS_EXCEPTION(platform::BrowserError, form->WebBrowser5->Navigate(QString()));
        // An address of nothing but spaces is refused like an empty one.
        QVERIFY_THROWS_EXCEPTION(platform::BrowserError,
                                 form->WebBrowser5->Navigate(QStringLiteral("   ")));
    }

    void printToPdf()
    {
        QVERIFY(loadAndWait(server.url(QStringLiteral("/board")).toString()));
        const QString pdf = dir.filePath(QStringLiteral("board.pdf"));
        int dialogs = 0;
        platform::WebBrowser::setPrintDialog([&](QPrinter& printer, QWidget*) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QSignalSpy done(form->WebBrowser5, &platform::WebBrowser::printFinished);
        form->WebBrowser5->print();
        // Checked before any event loop turns: the hook has to be called within print() itself,
        // whereas the file is finished later, as printFinished reports. The text is therefore read
        // only after the wait.
        QCOMPARE(dialogs, 1);
        QVERIFY(done.wait(testsupport::Patience));
        QCOMPARE(done.first().at(0).toBool(), true);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QLatin1String("Departures Hamburg")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("LH 2094")), qPrintable(text));
    }

    // What the print dialog leaves on the printer reaches the PDF file: the
    // pages chosen, the orientation and the paper.
    void printAsChosen_data()
    {
        // clang-format off
        QTest::addColumn<QString>("pages");   // "" for all
        // Orientation and paper travel as plain integers and are cast back to their enums in the
        // hook.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QStringList>("printed");   // the sections, page by page
        QTest::addColumn<QSizeF>("pagePoints");

        // In points, 72 to the inch: A4 is 210 mm wide, and 210 / 25.4 * 72 gives 595.3. Letter is
        // 8.5 by 11 inches, so 612 by 792.
        const QSizeF a4(595.3, 841.9), a5(419.5, 595.3), letter(612, 792);
        const QStringList all{"Eins", "Zwei", "Drei"};
        QTest::newRow("all pages") << "" << int(QPageLayout::Portrait) << int(QPageSize::A4) << all << a4;
        QTest::newRow("pages from 1 to 1")
            << "1-1" << int(QPageLayout::Portrait) << int(QPageSize::A4) << QStringList{"Eins"} << a4;
        QTest::newRow("pages from 2 to 3")
            << "2-3" << int(QPageLayout::Portrait) << int(QPageSize::A4) << QStringList{"Zwei", "Drei"} << a4;
        // The comma makes two separate ranges, so the middle section has to be missing from the
        // file.
        QTest::newRow("pages 1 and 3")
            << "1,3" << int(QPageLayout::Portrait) << int(QPageSize::A4) << QStringList{"Eins", "Drei"} << a4;
        // Landscape swaps the sides, so the expected page is 841.9 wide and 595.3 high.
        QTest::newRow("landscape")
            << "" << int(QPageLayout::Landscape) << int(QPageSize::A4) << all << a4.transposed();
        QTest::newRow("A5, page 2")
            << "2-2" << int(QPageLayout::Portrait) << int(QPageSize::A5) << QStringList{"Zwei"} << a5;
        QTest::newRow("Letter, landscape")
            << "" << int(QPageLayout::Landscape) << int(QPageSize::Letter) << all << letter.transposed();
        // clang-format on
    }
    void printAsChosen()
    {
        QFETCH(QString, pages);
        QFETCH(int, orientation);
        QFETCH(int, paper);
        QFETCH(QStringList, printed);
        QFETCH(QSizeF, pagePoints);

        QVERIFY(loadAndWait(server.url(QStringLiteral("/long")).toString()));
        const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
        // All rows write to the same name; without this, a row that printed nothing could pass on
        // the file of the row before.
        QFile::remove(pdf);
        // As the dialog sets the printer when the user confirms.
        platform::WebBrowser::setPrintDialog([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // With no pages given, the printer keeps its default range, which is all pages.
            if (!pages.isEmpty()) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setPageRanges(QPageRanges::fromString(pages));
            }
            printer.setPageOrientation(QPageLayout::Orientation(orientation));
            // The page size itself is upright; landscape comes only from the orientation set
            // above.
            printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
            return true;
        });
        QSignalSpy done(form->WebBrowser5, &platform::WebBrowser::printFinished);
        form->WebBrowser5->print();
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().at(0).toBool(), true);

        const QString problem = testsupport::printedPagesProblem(pdf, printed, pagePoints);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void printCancelled()
    {
        QVERIFY(loadAndWait(server.url(QStringLiteral("/board")).toString()));
        platform::WebBrowser::setPrintDialog([](QPrinter&, QWidget*) { return false; });
        QSignalSpy done(form->WebBrowser5, &platform::WebBrowser::printFinished);
        form->WebBrowser5->print();
        // A passing test waits out the full 500 ms, as the absence of a signal can only be shown
        // by letting the time go by.
        QVERIFY(!done.wait(500));
    }

    void printWhilePrinting()
    {
        QVERIFY(loadAndWait(server.url(QStringLiteral("/board")).toString()));
        const QString pdf = dir.filePath(QStringLiteral("twice.pdf"));
        platform::WebBrowser::setPrintDialog([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QSignalSpy done(form->WebBrowser5, &platform::WebBrowser::printFinished);
        form->WebBrowser5->print();
        // No event loop has turned since the first print(), so that job is still under way and the
        // second call must be refused.
        QVERIFY_THROWS_EXCEPTION(platform::BrowserError, form->WebBrowser5->print());
        QVERIFY(done.wait(testsupport::Patience));
        // The refused call must not report an end of its own, nor disturb the first job.
        QCOMPARE(done.size(), 1);
    }
};

// Uses the Viewer settings, which host the browser: the engine is prepared and the loopback filter
// installed before the test object is made. The test server's pages pass that filter because url()
// names 127.0.0.1.
ZELVORA_TEST_MAIN(BrowserTest)
#include "tst_browser.moc"
