// The language setup tool: its window, what each language button stores and
// says, a key that cannot be written, a second click while the first box is
// still shown, and closing the window without a choice.
#include "Unit1.h"
#include "controls.h"
#include "registry.h"
#include "settingskey.h"
#include "speedbutton.h"
#include "startup.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

using sprache::Form1;
using Value = std::variant<QString, qint32>;
using Values = QList<QPair<QString, Value>>;
Q_DECLARE_METATYPE(Values)

namespace {

namespace Key = platform::SettingsKey;

const QString German = QStringLiteral(
    "Setup komplett. Sie können die Sprache jederzeit im Programm oder im Setup ändern"
    "\r\n\r\nSie können jetzt Zelvora 2 starten");
const QString English = QStringLiteral(
    "Setup Complete. They can change the Language in the program or Setup at any time."
    "\r\n\r\nThey can now start Zelvora 2");

void store(const Values& values)
{
    platform::Registry registry;
    registry.setRootKey(platform::RootKey::LocalMachine);
    registry.openKey(Key::path, true);
    for (const auto& [name, value] : values) {
        if (const auto* text = std::get_if<QString>(&value))
            registry.writeString(name, *text);
        else
            registry.writeInteger(name, std::get<qint32>(value));
    }
    registry.closeKey();
}

// A fresh access, as the viewer's start makes it.
QString stored(const QString& name)
{
    platform::Registry registry;
    registry.setRootKey(platform::RootKey::LocalMachine);
    registry.openKey(Key::path, true);
    return registry.readString(name);
}

QByteArray settingsFile()
{
    QFile file(platform::hivePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

platform::SpeedButton* button(const QString& caption)
{
    return caption == QLatin1String("Deutsch") ? Form1->SpeedButton1 : Form1->SpeedButton2;
}

// A click as the window system delivers it, which a modal window would block.
void clickAsUser(QWidget* control)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

} // namespace

class SetupToolTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively(); }

    void window()
    {
        sprache::TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Setup Zelvora 2"));
        // The offscreen screen draws no frame: the client area is the whole window.
        QCOMPARE(form.frameGeometry(), QRect(248, 114, 287, 283));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(form.maximumSize().width() > 287); // sizeable
        QWidget* client = form.centralWidget();
        QCOMPARE(client->palette().color(QPalette::Window),
                 client->palette().color(QPalette::Button));

        for (platform::SpeedButton* b : {form.SpeedButton1, form.SpeedButton2}) {
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->iconSize(), QSize(32, 21));
            QVERIFY(!b->icon().pixmap(QSize(32, 21)).isNull());
            QCOMPARE(b->font().pixelSize(), 11);
        }
        QCOMPARE(form.SpeedButton1->geometry(), QRect(64, 104, 145, 57));
        QCOMPARE(form.SpeedButton1->text(), QStringLiteral("Deutsch"));
        QCOMPARE(form.SpeedButton2->geometry(), QRect(64, 176, 145, 57));
        QCOMPARE(form.SpeedButton2->text(), QStringLiteral("English"));
        QCOMPARE(form.Label1->pos(), QPoint(24, 16));
        QCOMPARE(form.Label1->text(), QStringLiteral("Please select your Language"));
        QCOMPARE(form.Label2->pos(), QPoint(24, 56));
        QCOMPARE(form.Label2->text(), QStringLiteral("Bitte wählen Sie ihre Sprache"));
        for (platform::Label* l : {form.Label1, form.Label2}) {
            QCOMPARE(l->font().pixelSize(), 18);
            // The prompt is whole: its width follows the text and it stays inside the window.
            QCOMPARE(l->width(), l->sizeHint().width());
            QVERIFY2(l->geometry().right() < client->width(), qPrintable(l->objectName()));
        }
    }

    // Each button stores its three values, whatever the key held, without
    // reading it first (a value of another type would make a read fail), says
    // so in a box that leaves the window usable, and ends the tool.
    void choose_data()
    {
        // clang-format off
        QTest::addColumn<Values>("before");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("completion");

        const Values none;
        const Values english{{Key::language, QStringLiteral("Englisch")},
                             {Key::style, QStringLiteral("Wolken")},
                             {Key::number, -1}};
        const Values german{{Key::language, QStringLiteral("Deutsch")},
                            {Key::style, 7},
                            {Key::number, 123}};
        QTest::newRow("Deutsch, no key") << none << "Deutsch" << "Deutsch"
                                         << QByteArray("dword:0000007b") << German;
        QTest::newRow("English, no key") << none << "English" << "Englisch"
                                         << QByteArray("dword:ffffffff") << English;
        QTest::newRow("Deutsch over English and clouds")
            << english << "Deutsch" << "Deutsch" << QByteArray("dword:0000007b") << German;
        QTest::newRow("English over Deutsch and a style number")
            << german << "English" << "Englisch" << QByteArray("dword:ffffffff") << English;
        // clang-format on
    }
    void choose()
    {
        QFETCH(Values, before);
        QFETCH(QString, caption);
        QFETCH(QString, language);
        QFETCH(QByteArray, number);
        QFETCH(QString, completion);
        store(before);

        testsupport::BoxSeen seen;
        bool ownerless = false, windowUsable = false;
        QString languageWhileShown;
        testsupport::withNextBox([&](QMessageBox* box) {
            seen = testsupport::look(box);
            ownerless = !box->parentWidget() && !QApplication::activeModalWidget();
            windowUsable = Form1->isVisible() && Form1->isEnabled();
            languageWhileShown = stored(Key::language);
            box->buttons().first()->click();
        });
        const int code
            = testsupport::runProgram(sprache::createForms, [&] { clickAsUser(button(caption)); });
        QCOMPARE(code, 0);
        QVERIFY(!Form1);

        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, QStringLiteral("Setup"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.text, completion);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(ownerless);
        QVERIFY(windowUsable);
        // The values are stored before the box appears.
        QCOMPARE(languageWhileShown, language);

        QCOMPARE(stored(Key::language), language);
        QCOMPARE(stored(Key::style), QStringLiteral("Standard"));
        const QByteArray file = settingsFile();
        QVERIFY2(file.contains("\r\n\"Zahl\"=" + number + "\r\n"), file.constData());
    }

    // The settings folder lies below a regular file, which no one, root
    // included, can write into: the first write fails and nothing follows it.
    void keyCannotBeWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
        file.close();
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", home); });
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(plain + QStringLiteral("/config")));

        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        bool stillOpen = false, noOtherBox = false;
        const int code = testsupport::runProgram(sprache::createForms, [&] {
            clickAsUser(Form1->SpeedButton1);
            // A completion box or a second error box would still be waiting.
            stillOpen = Form1->isVisible();
            noOtherBox = !QApplication::activeModalWidget();
            for (QWidget* w : QApplication::topLevelWidgets())
                noOtherBox = noOtherBox && !(qobject_cast<QMessageBox*>(w) && w->isVisible());
            Form1->close();
        });
        QCOMPARE(code, 0);
        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, QStringLiteral("Zelvora Setup"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Setzen der Daten für 'Schlüssel'"));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(stillOpen);
        QVERIFY(noOtherBox);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a folder"));
    }

    // "English" while the box of "Deutsch" is shown: its handler runs in full
    // with a box of its own, its values remain, and dismissing its box ends
    // the tool and takes the first box with it.
    void secondClickWhileBoxShown()
    {
        testsupport::BoxSeen first, second;
        bool firstShownWithSecond = false;
        testsupport::withNextBox([&](QMessageBox* box) {
            first = testsupport::look(box);
            const QPointer<QMessageBox> firstBox(box);
            testsupport::answerNextBox(&second, testsupport::Patience, [&] {
                firstShownWithSecond = firstBox && firstBox->isVisible();
            });
            clickAsUser(Form1->SpeedButton2);
        });
        const int code = testsupport::runProgram(sprache::createForms,
                                                 [] { clickAsUser(Form1->SpeedButton1); });
        QCOMPARE(code, 0);
        QCOMPARE(first.text, German);
        QCOMPARE(second.text, English);
        QVERIFY(firstShownWithSecond);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QMessageBox*>(w) && w->isVisible()));
        QCOMPARE(stored(Key::language), QStringLiteral("Englisch"));
        QCOMPARE(stored(Key::style), QStringLiteral("Standard"));
        QVERIFY(settingsFile().contains("\"Zahl\"=dword:ffffffff\r\n"));
    }

    void closeWithoutChoice()
    {
        const int code = testsupport::runProgram(sprache::createForms, [] { Form1->close(); });
        QCOMPARE(code, 0);
        QVERIFY(QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    }
};

ZELVORA_PROGRAM_TEST_MAIN((testsupport::Program{"sprache", sprache::ApplicationTitle, false}),
                          SetupToolTest)
#include "tst_sprache.moc"
