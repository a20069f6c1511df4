// The language switch: what the two language buttons store, show and hide.
#include "mainwindowfixture.h"

#include "Unit3.h"
#include "Unit4.h"
#include "actions.h"
#include "comboboxex.h"
#include "controls.h"
#include "registry.h"
#include "settingskey.h"
#include "speedbutton.h"
#include "testsupport.h"
#include "webbrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace zelvora;

namespace {

// Reads through a new accessor on each call, so the tests see what the store returns after the
// switch and not something the form holds.
QString stored(const QString& name)
{
    return platform::SettingsKeyAccess().readString(name);
}

// The raw file, for checks on encoding, line ends and values that are not strings. A file that
// cannot be opened gives an empty array, so the contains and startsWith checks on it fail instead
// of passing by chance.
QByteArray hiveBytes()
{
    QFile file(platform::hivePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test function, and each data row, runs on a newly built main window with its own TForm3 and
// TForm4 and a settings folder emptied beforehand. No choice or stored language carries over, so a
// test has to bring about its own starting state.
class LanguageTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::unique_ptr<TForm3> form3;
    // Owned here, like form3; the globals Form3 and Form4 only point at these objects.
    std::unique_ptr<TForm4> form4;

    // Keeps the order in which the names were given, so an expected list must follow the order of
    // the call. Each name must exist in the form, as the found widget is used without a check. A
    // widget covered by another still counts as visible; topmostAt is the check for what lies on
    // top.
    QStringList visible(const QStringList& names) const
    {
        QStringList out;
        for (const QString& name : names)
            if (form->findChild<QWidget*>(name)->isVisible())
                out << name;
        return out;
    }

    // The texts a switch sets, in one line each, to compare as a whole.
    QStringList texts() const
    {
        // The order is that of the expected lists in switches_data, 18 entries each, so a text
        // added or moved here must be added or moved in both rows. The last two come from the
        // globals Form3 and Form4, which init has to set first.
        return {
            form->SpeedButton5->text(), form->Label6->text(),           form->Label4->text(),
            form->Label7->text(),       form->Label1->text(),           form->Label3->text(),
            form->SpeedButton4->text(), form->SpeedButton6->text(),     form->Programm1->title(),
            form->Beenden2->text(),     form->Hilfe1->title(),          form->version->text(),
            form->ueber->text(),        form->Sonnenuntergang1->text(), form->Wolken1->text(),
            form->Label8->text(),       Form3->windowTitle(),           Form4->windowTitle()};
    }

private slots:
    void init()
    {
        QVERIFY(openMainWindow());
        form3 = std::make_unique<TForm3>();
        form4 = std::make_unique<TForm4>();
        Form3 = form3.get();
        Form4 = form4.get();
        // Removed whole and made anew, so files left by an earlier row, such as a settings file
        // moved aside, cannot be counted in this one.
        QDir(QStringLiteral(SETTINGS_FOLDER)).removeRecursively();
        QVERIFY(QDir().mkpath(QStringLiteral(SETTINGS_FOLDER)));
        // Set again before each test because the variable lasts for the whole process and
        // refusedWrite points it at a path that cannot be used.
        qputenv("XDG_CONFIG_HOME", QByteArray(SETTINGS_FOLDER));
        QFile::remove(platform::hivePath());
    }
    void cleanup()
    {
        form3.reset();
        form4.reset();
        form.reset();
    }

    void switches_data()
    {
        // clang-format off
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");
        // The sixteenth entry is Label8. It shows the word that is stored for the language, so it
        // reads "Englisch" even in the English row.
        QTest::newRow("English") << true
            << QStringList{"print", "Mode:", "current time:", "Loading process:", "Country:",
                           "Airport:", "Exit", "Shortcuts", "Program", "Exit", "Help",
                           "Check for New Version", "About Zelvora 2", "Sunrise", "Clouds",
                           "Englisch", "Check for New Version", "About Zelvora 2"};
        QTest::newRow("German") << false
            << QStringList{"drucken", "Modus:", "Aktuelle Uhrzeit:", "Ladevorgang:", "Land:",
                           "Ort:", "Beenden", "Abkürzungen", "Programm", "Beenden", "Hilfe",
                           "Auf neue Version prüfen", "Über Zelvora 2", "Sonnenuntergang",
                           "Wolken", "Deutsch", "Auf neue Version prüfen", "Über Zelvora 2"};
        // clang-format on
    }
    void switches()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        // Start from German departures with a region and an airport chosen.
        form->Modusab->Click();
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in Deutschland"));
        QVERIFY(testsupport::pickWithMouse(form->deut, "Hamburg"));
        // The address requested by picking Hamburg, kept to show that the switch leaves it alone.
        const QString page = form->Edit5->text();
        // The German row first goes over to English, so that its own switch has something to
        // change. It picks a region in both English region pickers and ends in arrivals mode,
        // which lets the checks below show that both pickers are emptied and that the switch
        // returns to departures.
        if (!english) {
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QVERIFY(testsupport::pickWithMouse(form->englandab, "Airports Europe"));
            form->Modean->Click();
            QVERIFY(testsupport::pickWithMouse(form->englandan, "Airports USA"));
        }
        QTest::mouseClick(english ? form->SpeedButton1 : form->SpeedButton2, Qt::LeftButton);

        QCOMPARE(texts(), expected);
        QCOMPARE(stored(platform::SettingsKey::language), english ? "Englisch" : "Deutsch");
        // The switch also writes a number. It is looked for in the file's text, where 123 appears
        // as the eight hex digits 0000007b.
        QVERIFY(hiveBytes().contains("\"Zahl\"=dword:0000007b"));
        QCOMPARE(visible({"Modusan", "Modusab", "Modeab", "Modean"}),
                 english ? QStringList({"Modeab", "Modean"}) : QStringList({"Modusan", "Modusab"}));
        // Only the button for the other language is on offer.
        QCOMPARE(visible({"SpeedButton1", "SpeedButton2"}),
                 QStringList{english ? "SpeedButton2" : "SpeedButton1"});
        QCOMPARE(visible({"laender", "laenderan", "englandab", "englandan"}),
                 QStringList{english ? "englandab" : "laender"});
        // Text and index are checked separately, because an editable picker can hold text while
        // its index is -1.
        for (auto* region : {form->laender, form->laenderan, form->englandab, form->englandan})
            QVERIFY2(region->Text().isEmpty() && region->currentIndex() == -1,
                     qPrintable(region->objectName()));
        QCOMPARE(form->Label5->text(), english ? "DEPARTURES" : "ABFLUG");
        QCOMPARE(form->Label5->font().pointSize(), english ? 8 : 12);
        // The empty picker lies over the airport lists until a region is picked, although deut
        // below it still holds Hamburg.
        QCOMPARE(topmostAt(320, 98), QStringLiteral("leer"));
        // What stays: the page, the chosen airport, and the texts no switch changes.
        QCOMPARE(form->Edit5->text(), page);
        QCOMPARE(form->deut->Text(), QStringLiteral("Hamburg"));
        QCOMPARE(form->Beenden1->text(), QStringLiteral("&Beenden"));
        QCOMPARE(form->Styles1->title(), QStringLiteral("Styles"));
        QCOMPARE(form->Standard1->text(), QStringLiteral("Standard"));
        QCOMPARE(form->SpeedButton3->text(), QStringLiteral("Homepage"));
        QCOMPARE(form->SpeedButton1->text(), QStringLiteral("English"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Zelvora 2.3.0.0"));
    }

    // Settings files the user may put in place: an export of the registry
    // editor in UTF-16, and a file the store cannot read. Either way the
    // switch works, and what the file held of other programs is kept.
    void handedSettingsFile_data()
    {
        // clang-format off
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("registry editor export, UTF-16") << false;
        QTest::newRow("unreadable") << true;
        // clang-format on
    }
    void handedSettingsFile()
    {
        QFETCH(bool, unreadable);
        const QString text
            = QString::fromUtf8("Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\r\n"
                                "\"Schlüssel\"=\"Deutsch\"\r\n\"Style\"=\"Standard\"\r\n\r\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Fremd]\r\n"
                                "\"Ort\"=\"Tōkyō 東京\"\r\n"
                                "\"Liste\"=hex(7):41,00,00,00,00,00\r\n");
        QByteArray bytes;
        if (unreadable) {
            // The value is neither quoted nor given a type, which makes the file unreadable to the
            // store.
            bytes = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Fremd]\r\n\"Ort\"=kaputt\r\n";
        } else {
            // Written as the registry editor writes it: UTF-16LE behind a byte-order mark.
            QProcess iconv;
            iconv.start(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", "UTF-16LE"});
            QVERIFY(iconv.waitForStarted());
            iconv.write(text.toUtf8());
            // iconv reads until its input ends, so without this it would keep waiting and
            // waitForFinished would time out.
            iconv.closeWriteChannel();
            QVERIFY(iconv.waitForFinished());
            QCOMPARE(iconv.exitCode(), 0);
            // With UTF-16LE named as the target, iconv writes no byte-order mark, so the two bytes
            // are put in front here.
            bytes = QByteArray("\xff\xfe", 2) + iconv.readAllStandardOutput();
        }
        QFile file(platform::hivePath());
        // init creates only the settings folder itself, and opening a file does not create the
        // folders above it.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the click makes the program read them.
        file.close();

        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);

        QCOMPARE(form->Label8->text(), QStringLiteral("Englisch"));
        QCOMPARE(stored(platform::SettingsKey::language), QStringLiteral("Englisch"));
        const QByteArray now = hiveBytes();
        if (unreadable) {
            // Moved aside whole; the switch wrote a new file.
            const QStringList aside
                = QDir(QFileInfo(file).path())
                      .entryList({QFileInfo(file).fileName() + QStringLiteral(".unreadable-*")});
            QCOMPARE(aside.size(), 1);
            QFile moved(QFileInfo(file).path() + QLatin1Char('/') + aside.first());
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), bytes);
            QVERIFY(now.startsWith("REGEDIT4\r\n"));
            return;
        }
        // Still UTF-16 with its mark; the other program's values as they were.
        QVERIFY(now.startsWith("\xff\xfe"));
        // Skips the two bytes of the mark and halves the rest, since fromUtf16 counts 16-bit
        // units: 10 bytes in the file make 4 units.
        const QString after = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(now.constData() + 2), (now.size() - 2) / 2);
        QVERIFY2(after.contains(QString::fromUtf8("\"Schlüssel\"=\"Englisch\"\r\n")),
                 qPrintable(after));
        QVERIFY2(after.contains(QString::fromUtf8("\"Ort\"=\"Tōkyō 東京\"\r\n"
                                                  "\"Liste\"=hex(7):41,00,00,00,00,00\r\n")),
                 qPrintable(after));
        // Finds a line feed without a carriage return before it, so a rewrite that mixes line ends
        // fails.
        QVERIFY(!after.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    }

    // The English lists of Germany keep their visibility under the placeholder.
    void englishGermanListsKept()
    {
        form->SpeedButton1->Click();
        QVERIFY(testsupport::pickWithMouse(form->englandab, "Airports Germany"));
        form->SpeedButton2->Click();
        form->SpeedButton1->Click();
        // engdeutab counts as visible here although leer covers it, which is why the topmost
        // widget is checked as well.
        QCOMPARE(visible({"engdeutab", "engdeutan", "leer"}), (QStringList{"engdeutab", "leer"}));
        QCOMPARE(topmostAt(320, 98), QStringLiteral("leer"));
    }

    // A refused write changes nothing on screen and names the value.
    void refusedWrite()
    {
        QFile blocker(QStringLiteral(SETTINGS_FOLDER "/not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path leads through a plain file, so no folder can be created below it and the write
        // fails whatever rights the user has.
        qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit() + "/config");
        form->Modusab->Click();
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in den USA"));
        const QStringList before = texts();
        const QStringList shownBefore = visible(
            {"Modusan", "Modusab", "Modeab", "Modean", "SpeedButton1", "SpeedButton2", "laender"});
        testsupport::BoxSeen seen;
        // Set up before the click, because the box appears while the click is being handled.
        testsupport::answerNextBox(&seen);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Setzen der Daten für 'Schlüssel'"));
        QCOMPARE(seen.caption, QStringLiteral("Zelvora 2.3.0.0"));
        // Includes Label8 and the titles of the two other forms, so a switch that changed some
        // texts before the write failed would show.
        QCOMPARE(texts(), before);
        QCOMPARE(visible({"Modusan", "Modusab", "Modeab", "Modean", "SpeedButton1", "SpeedButton2",
                          "laender"}),
                 shownBefore);
        QCOMPARE(form->laender->Text(), QStringLiteral("Flughäfen in den USA"));
        QFile::remove(blocker.fileName());
    }
};

ZELVORA_TEST_MAIN(LanguageTest)
#include "tst_language.moc"
