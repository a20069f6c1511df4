// The start-up activation: the stored language and style applied at the first
// activation of the main window, the connection check, and their failures.
#include "Unit1.h"
#include "Unit3.h"
#include "actions.h"
#include "application.h"
#include "connection.h"
#include "controls.h"
#include "registry.h"
#include "settingskey.h"
#include "speedbutton.h"
#include "startup.h"
#include "testsupport.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace zelvora;

namespace {

platform::Application* app()
{
    return platform::Application::instance();
}

void store(const QString& name, const QVariant& value)
{
    platform::SettingsKeyAccess reg;
    if (value.typeId() == QMetaType::Int)
        reg.writeInteger(name, value.toInt());
    else
        reg.writeString(name, value.toString());
    reg.closeKey();
}

// What the window shows once the activation has run (or stopped).
struct After {
    QString language, style, mode, exitCaption, form3Caption;
    bool englishButtonShown = false;
    int activations = 0;
};

// Closes the main window once no box or modal window is shown any more.
void closeOnceNothingModal()
{
    QTimer::singleShot(20, Form1, [] {
        if (QApplication::activeModalWidget())
            closeOnceNothingModal();
        else
            Form1->close();
    });
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    // Runs the viewer's start; once its activation has ended, by success or
    // failure, records the window and closes it.
    After start()
    {
        After after;
        const int code = app()->run([&after] {
            createForms();
            const auto activate = Form1->OnActivate;
            Form1->OnActivate = [&after, activate] {
                struct Record {
                    After& a;
                    ~Record()
                    {
                        ++a.activations;
                        a.language = Form1->Label8->text();
                        a.style = Form1->Label9->text();
                        a.mode = Form1->Label5->text();
                        a.exitCaption = Form1->SpeedButton4->text();
                        a.form3Caption = Form3->windowTitle();
                        a.englishButtonShown = Form1->SpeedButton1->isVisible();
                        closeOnceNothingModal();
                    }
                } record{after};
                activate();
            };
        });
        if (code != 0)
            qWarning("exit code %d", code);
        return after;
    }

    // A settings folder of its own for each test function: another run of
    // these tests at the same time (from another build) sees none of it.
    std::unique_ptr<QTemporaryDir> settingsFolder;

private slots:
    void init()
    {
        settingsFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(settingsFolder->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder->path()));
        platform::setConnectionCheck([] { return true; });
    }
    void cleanup()
    {
        platform::setConnectionCheck({});
        settingsFolder.reset();
    }

    void storedLanguage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("exitCaption");
        QTest::addColumn<QString>("form3Caption");
        QTest::addColumn<bool>("englishButton");
        QTest::newRow("English") << "Englisch" << "DEPARTURES" << "Exit" << "Check for New Version" << false;
        QTest::newRow("German") << "Deutsch" << "ABFLUG" << "Beenden" << "Auf neue Version prüfen" << true;
        QTest::newRow("case differs") << "englisch" << "ABFLUG" << "&Beenden" << "Form3" << true;
        QTest::newRow("trailing blank") << "Englisch " << "ABFLUG" << "&Beenden" << "Form3" << true;
        QTest::newRow("nothing") << "" << "ABFLUG" << "&Beenden" << "Form3" << true;
        // clang-format on
    }
    void storedLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        QFETCH(QString, exitCaption);
        QFETCH(QString, form3Caption);
        QFETCH(bool, englishButton);
        if (!language.isEmpty())
            store(platform::SettingsKey::language, language);
        store(platform::SettingsKey::number, -1);
        const After after = start();
        QCOMPARE(after.activations, 1);
        QCOMPARE(after.language, language);
        QCOMPARE(after.mode, mode);
        QCOMPARE(after.exitCaption, exitCaption);
        QCOMPARE(after.form3Caption, form3Caption);
        QCOMPARE(after.englishButtonShown, englishButton);
        // Applying a language writes it again, and the number with it.
        QFile hive(platform::hivePath());
        QVERIFY(hive.open(QIODevice::ReadOnly));
        const bool applied = exitCaption != QLatin1String("&Beenden");
        QCOMPARE(hive.readAll().contains("\"Zahl\"=dword:0000007b"), applied);
    }

    void offlineMessage()
    {
        platform::setConnectionCheck([] { return false; });
        testsupport::BoxSeen seen;
        QWindow* parent = nullptr;
        QWindow* mainWindow = nullptr;
        QPoint centre, screenCentre;
        testsupport::answerNextBox(&seen, testsupport::Patience, [&] {
            QWidget* box = QApplication::activeModalWidget();
            parent = box->windowHandle()->transientParent();
            mainWindow = Form1->windowHandle();
            centre = box->frameGeometry().center();
            screenCentre = box->screen()->geometry().center();
        });
        start();
        QVERIFY(seen.shown);
        // A window of the main window's, centred on the screen.
        QVERIFY(parent);
        QCOMPARE(parent, mainWindow);
        QVERIFY2((centre - screenCentre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
        QCOMPARE(seen.caption, QStringLiteral("Informationen"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(
            seen.text,
            QStringLiteral(
                "Es besteht zurzeit keine Verbindung zum Internet. Zelvora 2 ist nur bei einer\r\n"
                "Internetverbindung voll funktionsfähig !\r\n\r\n"
                "Internet-Connection not available!"));
    }

    // A stored value of the wrong type stops the activation at its first step.
    void wrongTypeStops()
    {
        store(platform::SettingsKey::language, QStringLiteral("Englisch"));
        store(platform::SettingsKey::style, 7);
        platform::setConnectionCheck([] { return false; });
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        const After after = start();
        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, QStringLiteral("Zelvora 2.3.0.0"));
        QCOMPARE(seen.text, QStringLiteral("Ungültiger Datentyp für 'Style'"));
        QCOMPARE(after.language, QStringLiteral("Label8"));
        QCOMPARE(after.style, QStringLiteral("Label9"));
        QCOMPARE(after.mode, QStringLiteral("ABFLUG"));
    }

    // A style picture that cannot be read stops the activation after the
    // language: neither the offline message nor the splash follows.
    void missingStylePictureStops()
    {
        store(platform::SettingsKey::language, QStringLiteral("Englisch"));
        store(platform::SettingsKey::style, QStringLiteral("Wolken"));
        platform::setConnectionCheck([] { return false; });
        // The working folder holds no Styles folder.
        const QString folder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
        testsupport::BoxSeen first, second;
        // Any box after the first (the offline message) is answered and recorded.
        testsupport::answerNextBox(&first, testsupport::Patience,
                                   [&] { testsupport::answerNextBox(&second, 3000); });
        const After after = start();
        QDir::setCurrent(folder);
        QVERIFY(first.shown);
        QVERIFY2(first.text.startsWith(QLatin1String("Datei ")), qPrintable(first.text));
        QCOMPARE(first.caption, QStringLiteral("Zelvora 2.3.0.0"));
        QCOMPARE(after.mode, QStringLiteral("DEPARTURES"));
        QVERIFY(!second.shown);
    }

    // Returning to the main window from a modal window does not run the
    // activation again.
    void onlyOnce()
    {
        int activations = 0;
        const int code = app()->run([&activations] {
            createForms();
            const auto activate = Form1->OnActivate;
            Form1->OnActivate = [&activations, activate] {
                ++activations;
                activate();
                if (activations > 1)
                    return;
                QTimer::singleShot(0, Form1, [] {
                    for (int i = 0; i < 2; ++i) {
                        testsupport::withNextModal([](QWidget* modal) { modal->close(); });
                        i == 0 ? Form1->ueberClick() : Form1->versionClick();
                        // What closing the window posted (activations among it) is delivered.
                        QCoreApplication::processEvents();
                    }
                    // As when the user comes back from another program.
                    QEvent activation(QEvent::WindowActivate);
                    QCoreApplication::sendEvent(Form1, &activation);
                    QCoreApplication::processEvents();
                    closeOnceNothingModal();
                });
            };
        });
        QCOMPARE(code, 0);
        QCOMPARE(activations, 1);
    }

    // A key that cannot be written reads as empty: no language is applied and
    // the start goes on to the connection check.
    void unwritableKey()
    {
        store(platform::SettingsKey::language, QStringLiteral("Englisch"));
        const QByteArray folder = qgetenv("XDG_CONFIG_HOME");
        const QString blocker = QString::fromLocal8Bit(folder) + QStringLiteral("/blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
        platform::setConnectionCheck([] { return false; });
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        const After after = start();
        QCOMPARE(seen.caption, QStringLiteral("Informationen"));
        QCOMPARE(after.language, QString());
        QCOMPARE(after.mode, QStringLiteral("ABFLUG"));
    }
};

ZELVORA_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
