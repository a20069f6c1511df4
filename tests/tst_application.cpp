// The application object: the default error box, the start sequence with its
// window set, and the ways the viewer ends.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "actions.h"
#include "application.h"
#include "speedbutton.h"
#include "startup.h"
#include "testsupport.h"
#include "toolkiterror.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zelvora;

class ApplicationTest : public QObject {
    Q_OBJECT

    static platform::Application* app() { return platform::Application::instance(); }

    // The window set without the start-up activation, which reads the settings.
    static void createFormsOnly()
    {
        createForms();
        Form1->OnActivate = {};
    }

    // The texts of a window's buttons, without their mnemonic marks.
    static QStringList buttonTexts(const QWidget* window)
    {
        QStringList out;
        for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->text().isEmpty())
                out << QString(b->text()).remove(QLatin1Char('&'));
        return out;
    }

    static QStringList settingsFolder()
    {
        return QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    void fullStopRule_data()
    {
        // clang-format off
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in a quote") << "Fehler beim Setzen der Daten für 'Style'"
                                         << "Fehler beim Setzen der Daten für 'Style'";
        QTest::newRow("ends in a letter") << "Bitmap ist ungültig" << "Bitmap ist ungültig.";
        QTest::newRow("ends in a full stop") << "Stream-Lesefehler." << "Stream-Lesefehler.";
        QTest::newRow("ends in a digit") << "OLE-Fehler 80004005" << "OLE-Fehler 80004005.";
        QTest::newRow("just below the full stop") << "Achtung -" << "Achtung -";
        QTest::newRow("just above the full stop") << "C:/" << "C:/.";
        QTest::newRow("exclamation mark") << "Fehler!" << "Fehler!";
        QTest::newRow("umlaut") << "Grüß" << "Grüß.";
        QTest::newRow("empty") << "" << "";
        // clang-format on
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(platform::errorBoxText(message), shown);
    }

    // An error escaping a handler is shown, the rest of the handler skipped.
    void errorBox()
    {
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        bool rest = false;
        platform::Application::guard([&] {
            throw platform::RegistryError(QStringLiteral("Ungültiger Datentyp für 'Style'"));
            rest = true;
        });
        QVERIFY(seen.shown);
        QVERIFY(!rest);
        QCOMPARE(seen.caption, QStringLiteral("Zelvora 2.3.0.0"));
        QCOMPARE(seen.text, QStringLiteral("Ungültiger Datentyp für 'Style'"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    }

    // The error box of a handler run from a click; the click handler of a
    // speed button run from code lets the error reach its caller instead.
    void clickedHandlerError()
    {
        platform::SpeedButton button(nullptr);
        button.OnClick = [] { throw platform::ToolkitError(QStringLiteral("kaputt")); };
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        button.click();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("kaputt."));
        QVERIFY_THROWS_EXCEPTION(platform::ToolkitError, button.Click());
    }

    // The same for a menu item of a form description: choosing it shows the
    // error box; Click from code lets the error reach its caller, and does
    // nothing while the item is disabled.
    void chosenItemHandlerError()
    {
        QAction item(QStringLiteral("Wolken"));
        int runs = 0;
        platform::setOnClick(&item, [&runs] {
            ++runs;
            throw platform::ToolkitError(QStringLiteral("kaputt"));
        });
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        item.trigger();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("kaputt."));
        QVERIFY_THROWS_EXCEPTION(platform::ToolkitError, platform::Click(&item));
        QCOMPARE(runs, 2);
        item.setEnabled(false);
        platform::Click(&item);
        QCOMPARE(runs, 2);
    }

    // Qt's own texts are German although the process runs in another
    // locale: the print dialog and the standard buttons Qt draws.
    void toolkitTextsAreGerman()
    {
        QVERIFY2(QLocale::system().language() != QLocale::German,
                 qPrintable(QLocale::system().name()));
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList printButtons = buttonTexts(&dialog);
        for (const char* text : {"Drucken", "Abbrechen", "Einstellungen >>", "Eigenschaften"})
            QVERIFY2(printButtons.contains(QString::fromUtf8(text)),
                     qPrintable(printButtons.join(" | ")));
        QVERIFY2(dialog.windowTitle() == QStringLiteral("Drucken"),
                 qPrintable(dialog.windowTitle()));
        dialog.close();

        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                 | QDialogButtonBox::Yes | QDialogButtonBox::No
                                 | QDialogButtonBox::Close);
        buttons.show();
        QVERIFY(QTest::qWaitForWindowExposed(&buttons));
        QStringList standard = buttonTexts(&buttons);
        standard.sort();
        QCOMPARE(standard,
                 (QStringList{"Abbrechen", "Ja", "Nein", "OK", QString::fromUtf8("Schließen")}));
    }

    // The boxes whose one button reads "OK" keep that text in German.
    void okButtonStaysOk()
    {
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        QMessageBox box(QMessageBox::Information, QStringLiteral("Informationen"),
                        QStringLiteral("x"), QMessageBox::Ok);
        box.exec();
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    }

    void windowSet()
    {
        bool checked = false;
        QTimer::singleShot(0, app(), [&] {
            checked = true;
            QVERIFY(Form1 && Form2 && Form3 && Form4);
            QCOMPARE(app()->mainForm(), static_cast<QWidget*>(Form1));
            QVERIFY(Form1->isVisible());
            QVERIFY(!Form2->isVisible());
            QVERIFY(!Form3->isVisible());
            QVERIFY(!Form4->isVisible());
            QCOMPARE(Form3->windowTitle(), QStringLiteral("Form3"));
            QCOMPARE(Form4->windowTitle(), QStringLiteral("Form4"));
            Form1->close();
        });
        QCOMPARE(app()->run(createFormsOnly), 0);
        QVERIFY(checked);
        // The windows are destroyed once the loop has ended.
        QVERIFY(!Form1 && !Form2 && !Form3 && !Form4);
    }

    // A main window made too narrow for its menus shows the menu bar's
    // extension button, with the desktop style's own picture on it.
    void menuBarExtension()
    {
        bool checked = false;
        QTimer::singleShot(0, app(), [&] {
            // The program ends however the checks come out.
            const auto closing = qScopeGuard([] { Form1->close(); });
            Form1->resize(90, Form1->height());
            auto* button = Form1->menuBar()->findChild<QToolButton*>(
                QStringLiteral("qt_menubar_ext_button"));
            QVERIFY(button);
            QTRY_VERIFY(button->isVisible());
            const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
            QVERIFY(style);
            const QIcon desktops
                = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
            QVERIFY(!button->icon().isNull());
            for (const QSize& size : {QSize(8, 8), QSize(16, 16), QSize(32, 32)})
                QCOMPARE(button->icon().pixmap(size).toImage(), desktops.pixmap(size).toImage());
            checked = true;
        });
        QCOMPARE(app()->run(createFormsOnly), 0);
        QVERIFY(checked);
    }

    void endsWithZero_data()
    {
        // clang-format off
        QTest::addColumn<int>("way");
        QTest::newRow("menu item Beenden") << 0;
        QTest::newRow("exit button") << 1;
        QTest::newRow("context menu item") << 2;
        QTest::newRow("close box") << 3;
        // clang-format on
    }
    void endsWithZero()
    {
        QFETCH(int, way);
        const QStringList settingsBefore = settingsFolder();
        // Should the way fail to end the loop, the test fails, not hangs.
        const int code = testsupport::runProgram(createFormsOnly, [way] {
            switch (way) {
            case 0:
                Form1->Beenden2->trigger();
                break;
            case 1:
                QTest::mouseClick(Form1->SpeedButton4, Qt::LeftButton);
                break;
            case 2:
                Form1->Beenden1->trigger();
                break;
            case 3:
                Form1->close();
                break;
            }
        });
        QCOMPARE(code, 0);
        QCOMPARE(settingsFolder(), settingsBefore);
    }

    // A modal window over the main window keeps it from closing.
    void modalBlocksClose()
    {
        bool stillOpen = false;
        QTimer::singleShot(0, app(), [&] {
            testsupport::withNextModal([&](QWidget* modal) {
                // A click as the window system delivers it, which the modal window blocks.
                const QPoint centre
                    = Form1->SpeedButton4->mapTo(Form1, Form1->SpeedButton4->rect().center());
                QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, centre);
                stillOpen = Form1->isVisible();
                modal->close();
            });
            Form3->exec();
            Form1->close();
        });
        QCOMPARE(app()->run(createFormsOnly), 0);
        QVERIFY(stillOpen);
    }

    void creationErrorEndsWithOne()
    {
        testsupport::BoxSeen seen;
        bool mainShown = true;
        testsupport::answerNextBox(&seen, testsupport::Patience,
                                   [&] { mainShown = Form1 && Form1->isVisible(); });
        const int code = app()->run([&] {
            createForms();
            throw platform::BrowserError(QStringLiteral("Klasse nicht registriert"));
        });
        QCOMPARE(code, 1);
        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, QStringLiteral("Anwendungsfehler"));
        QVERIFY2(seen.text.contains(QLatin1String("BrowserError")), qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QLatin1String("Klasse nicht registriert")),
                 qPrintable(seen.text));
        QVERIFY(!mainShown);
        QVERIFY(!Form1);
    }

    // What the program body tells the desktop: the version, the desktop entry
    // and the icon, which each window shows at the theme's sizes.
    void identity()
    {
        app()->identify(QStringLiteral("de.brumvik.Zelvora2"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("2.3.0.0"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("de.brumvik.Zelvora2"));
        bool iconShown = false;
        const int code = testsupport::runProgram(createForms, [&] {
            const QIcon icon = Form1->windowIcon();
            iconShown = !icon.isNull() && icon.availableSizes().contains(QSize(16, 16))
                && icon.availableSizes().contains(QSize(256, 256));
            Form1->close();
        });
        QCOMPARE(code, 0);
        QVERIFY(iconShown);
    }
};

ZELVORA_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
