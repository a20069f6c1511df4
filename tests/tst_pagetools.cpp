// The page tools: print, the abbreviations page, and the home page.
#include "mainwindowfixture.h"
#include "printedpdf.h"

#include "actions.h"
#include "speedbutton.h"
#include "testsupport.h"
#include "webbrowser.h"
#include "zelvora_config.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Receives the addresses the viewer hands to the user's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival and with repeats, so that a test can compare the number of openings
    // as well as the addresses.
    QList<QUrl> opened;
public slots:
    // Has to stay a slot: QDesktopServices finds it at run time by the name "open" that the tests
    // pass to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

// QObject comes first among the bases because moc demands it. init opens the window through the
// fixture before every test or data row and cleanup drops it again, so tests share only the folder
// and the server.
class PageToolsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    int dialogs = 0;
    // Holds the PDF files of all tests and goes away with the test object.
    QTemporaryDir dir;
    testsupport::HttpServer server;

    // Clicks each button that has the role, in the first button box found below the dialog. The
    // dialog must hold such a box; a role without a button clicks nothing.
    static void clickButton(QDialog* dialog, QDialogButtonBox::ButtonRole role)
    {
        auto* box = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == role)
                QTest::mouseClick(button, Qt::LeftButton);
    }

    // A radio button takes a click on its round mark, at its left.
    static void clickRadio(QRadioButton* radio)
    {
        // Half the height from the left and from the top: a button 20 pixels high is clicked at
        // (10, 10). The middle of a wide button could lie beyond its label, where a click has no
        // effect.
        QTest::mouseClick(radio, Qt::LeftButton, {},
                          QPoint(radio->height() / 2, radio->height() / 2));
    }

    // Replaces the text of a line edit or spin box as a user does.
    static void retype(QWidget* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        // Selects the old text, so that the first typed key replaces it instead of being added to
        // it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

private slots:
    // Qt Test calls this once, before the first test, so the page stays served for every row of
    // the print test.
    void initTestCase()
    {
        QVERIFY(server.isListening());
        // Three printed pages, each beginning with a section of its own.
        server.setPage(QStringLiteral("/long"),
                       "<html><body>"
                       "<h1 style='break-after: page'>Abschnitt Eins</h1>"
                       "<h1 style='break-after: page'>Abschnitt Zwei</h1>"
                       "<h1>Abschnitt Drei</h1></body></html>");
    }
    void init()
    {
        QVERIFY(openMainWindow());
        // One test object serves all tests, so the count has to start afresh for each.
        dialogs = 0;
        // The print dialog, answered with a PDF file.
        platform::WebBrowser::setPrintDialog([this](QPrinter& printer, QWidget*) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
            return true;
        });
    }
    // Runs after a failed test too. The print dialog handler is static and refers to this object,
    // so it must not stay set beyond the test.
    void cleanup()
    {
        form.reset();
        platform::WebBrowser::setPrintDialog({});
    }

    void printBeforeAnyPage()
    {
        // An enabled button lets the click through, so a count of zero below means that the viewer
        // itself declined to print.
        QVERIFY(form->SpeedButton5->isEnabled());
        QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        QCOMPARE(dialogs, 0);
    }

    void abbreviationsThenPrint()
    {
        // Set up before the click, since the navigation is requested while the click is still
        // being handled and is counted right after it.
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
        QCOMPARE(form->Edit5->text(), QStringLiteral(ZELVORA_ABBREVIATIONS_PAGE));
        QCOMPARE(navigations.size(), 1);
        QCOMPARE(navigations.first().at(0).toUrl(),
                 QUrl::fromLocalFile(QStringLiteral(ZELVORA_ABBREVIATIONS_PAGE)));
        // Whether the file is there or not, the address field now holds a
        // page, so the print button prints what the browser shows.
        QSignalSpy printed(form->WebBrowser5, &platform::WebBrowser::printFinished);
        QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        QCOMPARE(dialogs, 1);
        // wait counts only signals that arrive while it runs, so the end of printing has to come
        // from the event loop, after the click has returned.
        QVERIFY(printed.wait(testsupport::Patience));
    }

    // The real print dialog, worked with the mouse and the keyboard: the PDF
    // printer, a file name, the pages from-to on the options' second tab,
    // and in the printer's properties the paper and the orientation.
    void printDialogChoices_data()
    {
        // clang-format off
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("paper");   // landscape; "" keeps A4, portrait
        // The last words of the section headings expected in the PDF, in page order.
        QTest::addColumn<QStringList>("printed");
        // Width and height in points: A4 is 210 x 297 mm, and 210 / 25.4 * 72 gives 595.3. A5 in
        // landscape has that same 210 mm as its width.
        QTest::addColumn<QSizeF>("pagePoints");
        QTest::newRow("pages from 1 to 1") << 1 << 1 << "" << QStringList{"Eins"} << QSizeF(595.3, 841.9);
        QTest::newRow("pages from 2 to 3, A5 landscape")
            << 2 << 3 << "A5" << QStringList{"Zwei", "Drei"} << QSizeF(595.3, 419.5);
        // A first page of 0 makes the test leave the page range in the dialog alone.
        QTest::newRow("all pages") << 0 << 0 << "" << QStringList{"Eins", "Zwei", "Drei"}
                                   << QSizeF(595.3, 841.9);
        // clang-format on
    }
    void printDialogChoices()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, paper);
        QFETCH(QStringList, printed);
        QFETCH(QSizeF, pagePoints);

        platform::WebBrowser::setPrintDialog({}); // the real one
        const QString address = server.url(QStringLiteral("/long")).toString();
        QSignalSpy progress(form->WebBrowser5, &platform::WebBrowser::progressChange);
        form->Edit5->setText(address); // as a catalogue list does
        form->WebBrowser5->Navigate(address);
        // Printing may start only when the page is complete; the latest progress report has to be
        // 100, not just any earlier one.
        QVERIFY(QTest::qWaitFor(
            [&] { return !progress.isEmpty() && progress.last().at(0).toInt() == 100; }, 20000));

        // Each row gets its own file, such as pages_from_1_to_1.pdf, so that no row can pass on
        // the output of another.
        const QString pdf
            = dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()).replace(' ', '_'));
        // The checking macros would only leave the lambda, not the test, so the lambda reports
        // through this flag.
        bool worked = false;
        // Must be arranged before the print button is clicked, because that click returns only
        // after the dialog has closed.
        testsupport::withNextModal(
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QPrintDialog*>(modal);
                if (!dialog)
                    return;
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                QTest::keyClick(printers, Qt::Key_End); // printing to a PDF file comes last
                retype(dialog->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
                if (!paper.isEmpty()) {
                    bool chosen = false;
                    // The same pattern one level down: the action for the properties dialog is
                    // arranged before the click that opens it.
                    testsupport::withNextModal(
                        [&](QWidget* modal) {
                            auto* properties = qobject_cast<QDialog*>(modal);
                            auto* size = properties->findChild<QComboBox*>(
                                QStringLiteral("pageSizeCombo"));
                            auto* landscape
                                = properties->findChild<QRadioButton*>(QStringLiteral("landscape"));
                            // The list of paper sizes closes before the next click.
                            chosen = size && landscape && testsupport::pickWithMouse(size, paper)
                                && QTest::qWaitFor([size] { return !size->view()->isVisible(); },
                                                   10000);
                            if (chosen) {
                                clickRadio(landscape);
                                chosen = landscape->isChecked();
                            }
                            // Both branches close the properties dialog; otherwise the click that
                            // opened it would not return.
                            if (chosen)
                                clickButton(properties, QDialogButtonBox::AcceptRole);
                            else
                                properties->reject();
                        },
                        20000);
                    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("properties")),
                                      Qt::LeftButton);
                    // Closing the print dialog here leaves worked false, and the test fails after
                    // the outer click.
                    if (!chosen)
                        return dialog->reject();
                }
                if (from) {
                    clickButton(dialog, QDialogButtonBox::ResetRole); // "Options >>"
                    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabs"));
                    // The tab is found through its page, so its position among the tabs doesn't
                    // matter.
                    const int copies
                        = tabs->indexOf(dialog->findChild<QWidget*>(QStringLiteral("copiesTab")));
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                      tabs->tabBar()->tabRect(copies).center());
                    clickRadio(dialog->findChild<QRadioButton*>(QStringLiteral("printRange")));
                    auto* toPage = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
                    auto* fromPage = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
                    retype(toPage, QString::number(to));
                    retype(fromPage, QString::number(from));
                    // A spin box limits what it accepts, so the typed numbers are read back before
                    // printing.
                    if (fromPage->value() != from || toPage->value() != to)
                        return dialog->reject();
                }
                // Reached only when every choice has held; each earlier way out leaves the flag
                // false.
                worked = true;
                clickButton(dialog, QDialogButtonBox::AcceptRole); // "Print"
            },
            20000);
        QSignalSpy printed_(form->WebBrowser5, &platform::WebBrowser::printFinished);
        QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        QVERIFY(worked);
        QVERIFY(printed_.wait(20000));
        QCOMPARE(printed_.first().at(0).toBool(), true);

        const QString problem = testsupport::printedPagesProblem(pdf, printed, pagePoints);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void homePage()
    {
        BrowserStandIn browser;
        // The handler applies to the whole process and to this scheme only.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QVERIFY(form->SpeedButton3->isEnabled());
        QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
        form->homepagemenu->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        const QUrl expected(QStringLiteral("http://" ZELVORA_HOMEPAGE));
        // One opening from the button and one from the menu entry.
        QCOMPARE(browser.opened, (QList<QUrl>{expected, expected}));
        QCOMPARE(form->SpeedButton3->text(), QStringLiteral("Homepage"));
    }

    void homePageWithoutAddress()
    {
        BrowserStandIn browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        platform::setUrl(form->Homepage, QString());
        QVERIFY(!form->SpeedButton3->isEnabled());
        QVERIFY(!form->homepagemenu->isEnabled());
        // A mouse click wouldn't reach a disabled button, so button and menu entry are also worked
        // from code; neither may open anything.
        form->SpeedButton3->Click();
        platform::Click(form->homepagemenu);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QVERIFY(browser.opened.isEmpty());
    }
};

ZELVORA_TEST_MAIN(PageToolsTest)
#include "tst_pagetools.moc"
