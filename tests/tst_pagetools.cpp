// The page tools: print, the abbreviations page, and the home page.
#include "mainwindowfixture.h"

#include "actions.h"
#include "speedbutton.h"
#include "testsupport.h"
#include "webbrowser.h"
#include "zelvora_config.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Receives the addresses the viewer hands to the user's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class PageToolsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    int dialogs = 0;
    QTemporaryDir dir;

private slots:
    void init()
    {
        QVERIFY(openMainWindow());
        dialogs = 0;
        // The print dialog, answered with a PDF file.
        platform::WebBrowser::setPrintDialog([this](QPrinter& printer, QWidget*) {
            ++dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
            return true;
        });
    }
    void cleanup()
    {
        form.reset();
        platform::WebBrowser::setPrintDialog({});
    }

    void printBeforeAnyPage()
    {
        QVERIFY(form->SpeedButton5->isEnabled());
        QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        QCOMPARE(dialogs, 0);
    }

    void abbreviationsThenPrint()
    {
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
        QVERIFY(printed.wait(testsupport::Patience));
    }

    void homePage()
    {
        BrowserStandIn browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QVERIFY(form->SpeedButton3->isEnabled());
        QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
        form->homepagemenu->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        const QUrl expected(QStringLiteral("http://" ZELVORA_HOMEPAGE));
        QCOMPARE(browser.opened, (QList<QUrl>{expected, expected}));
        QCOMPARE(form->SpeedButton3->text(), QStringLiteral("Homepage"));
    }

    void homePageWithoutAddress()
    {
        BrowserStandIn browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        form->Homepage->setUrl(QString());
        QVERIFY(!form->SpeedButton3->isEnabled());
        QVERIFY(!form->homepagemenu->isEnabled());
        form->SpeedButton3->Click();
        form->homepagemenu->Click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QVERIFY(browser.opened.isEmpty());
    }
};

ZELVORA_TEST_MAIN(PageToolsTest)
#include "tst_pagetools.moc"
