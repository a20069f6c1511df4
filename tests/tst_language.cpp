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
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace zelvora;

namespace {

QString stored(const QString& name)
{
    return platform::SettingsKeyAccess().readString(name);
}

QByteArray hiveBytes()
{
    QFile file(platform::hivePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LanguageTest : public QObject, MainWindowFixture {
    Q_OBJECT

    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm4> form4;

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
        return {form->SpeedButton5->text(), form->Label6->text(), form->Label4->text(),
                form->Label7->text(), form->Label1->text(), form->Label3->text(),
                form->SpeedButton4->text(), form->SpeedButton6->text(), form->Programm1->title(),
                form->Beenden2->text(), form->Hilfe1->title(), form->version->text(),
                form->ueber->text(), form->Sonnenuntergang1->text(), form->Wolken1->text(),
                form->Label8->text(), Form3->windowTitle(), Form4->windowTitle()};
    }

private slots:
    void init()
    {
        QVERIFY(openMainWindow());
        form3 = std::make_unique<TForm3>();
        form4 = std::make_unique<TForm4>();
        Form3 = form3.get();
        Form4 = form4.get();
        QVERIFY(QDir().mkpath(QStringLiteral(SETTINGS_FOLDER)));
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
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");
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
    }
    void switches()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        // Start from German departures with a region and an airport chosen.
        form->Modusab->Click();
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in Deutschland"));
        QVERIFY(testsupport::pickWithMouse(form->deut, "Hamburg"));
        const QString page = form->Edit5->text();
        if (!english) {
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QVERIFY(testsupport::pickWithMouse(form->englandab, "Airports Europe"));
            form->Modean->Click();
            QVERIFY(testsupport::pickWithMouse(form->englandan, "Airports USA"));
        }
        QTest::mouseClick(english ? form->SpeedButton1 : form->SpeedButton2, Qt::LeftButton);

        QCOMPARE(texts(), expected);
        QCOMPARE(stored(platform::SettingsKey::language), english ? "Englisch" : "Deutsch");
        QVERIFY(hiveBytes().contains("\"Zahl\"=dword:0000007b"));
        QCOMPARE(visible({"Modusan", "Modusab", "Modeab", "Modean"}),
                 english ? QStringList({"Modeab", "Modean"}) : QStringList({"Modusan", "Modusab"}));
        QCOMPARE(visible({"SpeedButton1", "SpeedButton2"}),
                 QStringList{english ? "SpeedButton2" : "SpeedButton1"});
        QCOMPARE(visible({"laender", "laenderan", "englandab", "englandan"}),
                 QStringList{english ? "englandab" : "laender"});
        for (auto* region : {form->laender, form->laenderan, form->englandab, form->englandan})
            QVERIFY2(region->Text().isEmpty() && region->currentIndex() == -1,
                     qPrintable(region->objectName()));
        QCOMPARE(form->Label5->text(), english ? "DEPARTURES" : "ABFLUG");
        QCOMPARE(form->Label5->font().pointSize(), english ? 8 : 12);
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

    // The English lists of Germany keep their visibility under the placeholder.
    void englishGermanListsKept()
    {
        form->SpeedButton1->Click();
        QVERIFY(testsupport::pickWithMouse(form->englandab, "Airports Germany"));
        form->SpeedButton2->Click();
        form->SpeedButton1->Click();
        QCOMPARE(visible({"engdeutab", "engdeutan", "leer"}), (QStringList{"engdeutab", "leer"}));
        QCOMPARE(topmostAt(320, 98), QStringLiteral("leer"));
    }

    // A refused write changes nothing on screen and names the value.
    void refusedWrite()
    {
        QFile blocker(QStringLiteral(SETTINGS_FOLDER "/not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit() + "/config");
        form->Modusab->Click();
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in den USA"));
        const QStringList before = texts();
        const QStringList shownBefore = visible({"Modusan", "Modusab", "Modeab", "Modean",
                                                 "SpeedButton1", "SpeedButton2", "laender"});
        testsupport::BoxSeen seen;
        testsupport::answerNextBox(&seen);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Setzen der Daten für 'Schlüssel'"));
        QCOMPARE(seen.caption, QStringLiteral("Zelvora 2.3.0.0"));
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
