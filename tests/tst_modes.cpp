// Mode buttons and region pickers: which region picker and which airport list
// the user sees, and what the mode display says.
#include "comboboxex.h"
#include "controls.h"
#include "mainwindowfixture.h"
#include "speedbutton.h"
#include "testsupport.h"
#include "webbrowser.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using zelvora::TForm1;

namespace {
// visible() returns names in the order of the list it is given, so expected results in the tests
// must follow this order, for instance "engdeutab" before "leer".
const QStringList airportPickers
    = {"europa",    "europaan",  "deut",        "deutan",      "usa", "usaan",
       "engdeutab", "engdeutan", "engeuropaab", "engeuropaan", "leer"};
// The position matters: the regions column of modeHandlers holds one letter per entry in this
// order, so moving a name here silently changes what those strings mean.
const QStringList regionPickers = {"laender", "laenderan", "englandab", "englandan"};
const QStringList modeButtons = {"Modusan", "Modusab", "Modeab", "Modean"};
} // namespace

// Drives the mode buttons and region pickers as a user would and checks which controls are left
// showing. A mode click decides which region picker is shown and brings the placeholder leer to
// the top of the airport place; a choice in the region picker then replaces it with one airport
// list. Many tests check two things together: visible() for what is shown at all, covered or not,
// and topAirport() for what the user sees. Each test starts from a newly built and activated
// window, so mode clicks and choices have to be made in that order within the test itself.
class ModesTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QWidget* w(const QString& name) const { return form->findChild<QWidget*>(name); }
    // Gives null when the name belongs to another kind of control or to none.
    // stacksShowTheirTopPicker relies on that to notice when something other than a picker lies on
    // top.
    platform::ComboBoxEx* picker(const QString& name) const
    {
        return form->findChild<platform::ComboBoxEx*>(name);
    }

    // Covered controls are included, since isVisible() knows nothing of overlap. A list left shown
    // under the placeholder therefore appears in the result.
    QStringList visible(const QStringList& names) const
    {
        QStringList out;
        for (const QString& name : names)
            if (w(name)->isVisible())
                out << name;
        return out;
    }

    // The airport picker the user sees: the one on top at the airport place.
    QString topAirport() const { return topmostAt(320, 98); }

    // Sends a real press and release to the button, unlike Click(), which the tests use when a
    // button may be hidden.
    void click(const QString& button) const
    {
        QTest::mouseClick(form->findChild<platform::SpeedButton*>(button), Qt::LeftButton);
    }

    // What the switch to English does before its mode click: the German
    // region pickers go.
    void englishLike() const
    {
        // All four region pickers are hidden, because Modeab leaves laender and laenderan as it
        // finds them. Its handler then shows englandab alone. Click() is called directly, as
        // Modeab is still hidden in the designed state.
        for (const QString& name : regionPickers)
            w(name)->hide();
        form->Modeab->Click();
    }

private slots:
    void init()
    {
        QVERIFY(openMainWindow());
        // Typing and focus checks need an active window, so activation belongs to the setup and
        // its failure stops the test before the body runs.
        QVERIFY(activateMainWindow());
    }
    void cleanup() { form.reset(); }

    void regionItems()
    {
        // Joins each caption with its image index, so one comparison covers order, text and
        // picture, as in "Airports USA/0".
        auto items = [this](const QString& name) {
            QStringList out;
            for (int i = 0; i < picker(name)->count(); ++i)
                out << picker(name)->itemText(i) + QLatin1Char('/')
                        + QString::number(picker(name)->imageIndex(i));
            return out;
        };
        // The two German pickers hold the same regions in a different order: Europe comes first
        // here and Germany first in laenderan. The image belongs to the region and not to the
        // position: 0 for the USA, 1 for Germany, 2 for Europe.
        QCOMPARE(items("laender"),
                 (QStringList{"Flughäfen in anderen Ländern von Europa/2", "Flughäfen in den USA/0",
                              "Flughäfen in Deutschland/1"}));
        QCOMPARE(
            items("laenderan"),
            (QStringList{"Flughäfen in Deutschland/1", "Flughäfen in anderen Ländern von Europa/2",
                         "Flughäfen in den USA/0"}));
        const QStringList english = {"Airports Europe/2", "Airports Germany/1", "Airports USA/0"};
        QCOMPARE(items("englandab"), english);
        QCOMPARE(items("englandan"), english);
    }

    // Each mode handler from two starting states: what it leaves untouched
    // keeps the state it found.
    void modeHandlers_data()
    {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("points");
        QTest::addColumn<QStringList>("buttons");
        // Per region picker: S shown, H hidden, - untouched.
        QTest::addColumn<QString>("regions");
        // Every button runs from both states, because a picker that the handler leaves alone can
        // only be told from one it sets when the starting state varies.
        for (bool start : {true, false}) {
            const char* tag = start ? "from shown" : "from hidden";
            QTest::addRow("ABFLUG %s", tag) << "Modusab" << start << "ABFLUG" << 12
                                            << QStringList{"Modusan", "Modusab"} << "SHHH";
            QTest::addRow("ANKUNFT %s", tag) << "Modusan" << start << "ANKUNFT" << 12
                                             << QStringList{"Modusan", "Modusab"} << "HSHH";
            // The one caption with 8 points; the other three use 12. Both German region pickers
            // are left as found.
            QTest::addRow("DEPARTURES %s", tag) << "Modeab" << start << "DEPARTURES" << 8
                                                << QStringList{"Modeab", "Modean"} << "--SH";
            // Hides laender but leaves laenderan untouched, so after a start from shown, two
            // region pickers are visible: laenderan and englandan.
            QTest::addRow("ARRIVAL %s", tag) << "Modean" << start << "ARRIVAL" << 12
                                             << QStringList{"Modeab", "Modean"} << "H-HS";
        }
        // clang-format on
    }
    void modeHandlers()
    {
        QFETCH(QString, button);
        QFETCH(bool, start);
        QFETCH(QString, caption);
        QFETCH(int, points);
        QFETCH(QStringList, buttons);
        QFETCH(QString, regions);
        // The two airport lists are set along with the region pickers because no mode handler
        // touches them. The other airport lists start out shown and must be gone afterwards.
        for (const QString& name : regionPickers + QStringList{"engdeutab", "engdeutan"})
            w(name)->setVisible(start);
        // Run from code, as the language switch does, also while the button is hidden.
        form->findChild<platform::SpeedButton*>(button)->Click();
        QCOMPARE(form->Label5->text(), caption);
        QCOMPARE(form->Label5->font().pointSize(), points);
        QCOMPARE(visible(modeButtons), buttons);
        for (int i = 0; i < regionPickers.size(); ++i) {
            // For "H-HS" from shown this gives false, true, false, true: the dash takes over the
            // starting state, S means shown and anything else hidden.
            const bool expected
                = regions.at(i) == QLatin1Char('-') ? start : regions.at(i) == QLatin1Char('S');
            QVERIFY2(w(regionPickers.at(i))->isVisible() == expected,
                     qPrintable(regionPickers.at(i)));
        }
        // engdeutab and engdeutan survive a mode click if they were shown before. They do not
        // disturb the user, because leer lies above them, as the next check confirms.
        const QStringList lists
            = start ? QStringList{"engdeutab", "engdeutan", "leer"} : QStringList{"leer"};
        QCOMPARE(visible(airportPickers), lists);
        QCOMPARE(topAirport(), QStringLiteral("leer"));
        QVERIFY(form->SpeedButton1->isVisible());
    }

    // A region chosen after a mode click brings up the one list of that
    // language, mode and region.
    void regionChoice_data()
    {
        // clang-format off
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("list");
        // Both languages share the lists for the USA, usa for departures and usaan for arrivals.
        // Germany and Europe have separate lists per language and mode.
        const struct { bool english; const char* mode; const char* region; const char* caption; const char* list; } rows[] = {
            {false, "Modusab", "laender", "Flughäfen in Deutschland", "deut"},
            {false, "Modusab", "laender", "Flughäfen in anderen Ländern von Europa", "europa"},
            {false, "Modusab", "laender", "Flughäfen in den USA", "usa"},
            {false, "Modusan", "laenderan", "Flughäfen in Deutschland", "deutan"},
            {false, "Modusan", "laenderan", "Flughäfen in anderen Ländern von Europa", "europaan"},
            {false, "Modusan", "laenderan", "Flughäfen in den USA", "usaan"},
            {true, "Modeab", "englandab", "Airports Germany", "engdeutab"},
            {true, "Modeab", "englandab", "Airports Europe", "engeuropaab"},
            {true, "Modeab", "englandab", "Airports USA", "usa"},
            {true, "Modean", "englandan", "Airports Germany", "engdeutan"},
            {true, "Modean", "englandan", "Airports Europe", "engeuropaan"},
            {true, "Modean", "englandan", "Airports USA", "usaan"},
        };
        // The region is part of the row name because the list alone would not be unique: usa
        // occurs under laender and under englandab.
        for (const auto& r : rows)
            QTest::addRow("%s %s", r.region, r.list) << r.english << r.mode << r.region << r.caption << r.list;
        // clang-format on
    }
    void regionChoice()
    {
        QFETCH(bool, english);
        QFETCH(QString, mode);
        QFETCH(QString, region);
        QFETCH(QString, caption);
        QFETCH(QString, list);
        // The English mode buttons are hidden at first, so the switch has to come before the mouse
        // click. The German ones can be clicked at once, and their handlers hide the English
        // region pickers.
        if (english)
            englishLike();
        click(mode);
        const QString display = form->Label5->text();
        QCOMPARE(visible(regionPickers), QStringList{region});
        // Created after the mode click, so it counts only what the region choice sets off.
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::pickWithMouse(picker(region), caption));
        // The list must stand alone: the placeholder and any list from before are hidden, not
        // merely covered.
        QCOMPARE(visible(airportPickers), QStringList{list});
        QCOMPARE(topAirport(), list);
        // A region choice changes neither the mode nor the page.
        QCOMPARE(form->Label5->text(), display);
        QCOMPARE(visible(regionPickers), QStringList{region});
        QCOMPARE(navigations.size(), 0);
    }

    // Going to arrivals and back hides and shows laender without clearing its text. The airport
    // list does not come back with it: the picker still names a region while the placeholder is on
    // top, and a new choice is needed to bring up a list.
    void modeChangeKeepsRegion()
    {
        click("Modusab");
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in Deutschland"));
        click("Modusan");
        click("Modusab");
        QVERIFY(form->laender->isVisible());
        QCOMPARE(form->laender->Text(), QStringLiteral("Flughäfen in Deutschland"));
        QCOMPARE(topAirport(), QStringLiteral("leer"));
        QVERIFY(!form->deut->isVisible());
        // The same mode button again also hides the list.
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in den USA"));
        QCOMPARE(topAirport(), QStringLiteral("usa"));
        click("Modusab");
        QCOMPARE(topAirport(), QStringLiteral("leer"));
        QCOMPARE(form->laender->Text(), QStringLiteral("Flughäfen in den USA"));
    }

    void englishListsStayUnderThePlaceholder()
    {
        englishLike();
        QVERIFY(testsupport::pickWithMouse(form->englandab, "Airports Germany"));
        click("Modean");
        // Changing the mode leaves the departures list engdeutab shown underneath. Only the next
        // region choice, checked below, removes it.
        QCOMPARE(visible(airportPickers), (QStringList{"engdeutab", "leer"}));
        QCOMPARE(topAirport(), QStringLiteral("leer"));
        QCOMPARE(form->Label5->text(), QStringLiteral("ARRIVAL"));
        QVERIFY(testsupport::pickWithMouse(form->englandan, "Airports Europe"));
        QCOMPARE(visible(airportPickers), QStringList{"engeuropaan"});
    }

    // Before any language is applied all region pickers show, the English
    // arrivals one on top; what is chosen there wins over German choices.
    void designedStateChoices()
    {
        QVERIFY(testsupport::pickWithMouse(form->englandan, "Airports Germany"));
        QCOMPARE(topAirport(), QStringLiteral("engdeutan"));
        QCOMPARE(form->Label5->text(), QStringLiteral("ABFLUG"));
        click("Modusan");
        // Modusan has hidden englandan but not emptied it. This kept text is what the next step
        // depends on.
        QCOMPARE(form->englandan->Text(), QStringLiteral("Airports Germany"));
        QVERIFY(testsupport::pickWithMouse(form->laenderan, "Flughäfen in den USA"));
        // Although the USA were just chosen in laenderan, the list for the region kept in
        // englandan appears and usaan does not.
        QCOMPARE(visible(airportPickers), QStringList{"engdeutan"});
    }

    // The window shows at each picker place the picker on top there, drawn
    // as it draws itself alone, with whatever the stack holds under it.
    void stacksShowTheirTopPicker()
    {
        // Brings both pictures to one format without transparency, so that comparing them compares
        // colours only.
        auto rgb = [](const QPixmap& picture) {
            return picture.toImage().convertToFormat(QImage::Format_RGB32);
        };
        auto filled = [](const QImage& like, const QColor& colour) {
            QImage image(like.size(), like.format());
            image.fill(colour);
            return image;
        };
        // Compares, for both picker places, what the window draws there with what the top picker
        // draws by itself. A failed check leaves only this lambda, and the state text tells which
        // step of the sequence below it belongs to.
        auto showsTop = [&](const char* state) {
            QWidget* client = form->centralWidget();
            for (const QPoint& place : {QPoint(20, 98), QPoint(320, 98)}) {
                platform::ComboBoxEx* top = picker(topmostAt(place.x(), place.y()));
                QVERIFY2(top, state);
                // Inside the frame's rounded corners.
                const QRect inner = top->rect().adjusted(2, 2, -2, -2);
                // Grabbing the client area draws everything stacked in that rectangle, so a
                // covered picker painting over the top one would show up as a difference.
                const QImage seen = rgb(client->grab(top->geometry())).copy(inner);
                QVERIFY2(seen == rgb(top->grab()).copy(inner), state);
                // Something is drawn there, not just the window's face.
                QVERIFY2(seen != filled(seen, client->palette().color(QPalette::Window)), state);
                // A picker's text shows in its edit part.
                if (!top->Text().isEmpty()) {
                    QLineEdit* edit = top->lineEdit();
                    // The edit's position is relative to its picker, so the picker's own position
                    // is added to find the same spot in the window. A plain area in the base
                    // colour would mean that the text is missing.
                    const QImage text = rgb(client->grab(edit->geometry().translated(top->pos())));
                    QVERIFY2(text != filled(text, edit->palette().color(QPalette::Base)), state);
                }
            }
        };
        // The states build on each other: each call looks at the window as left by all steps
        // before it, including texts kept in pickers that are hidden by now. Reordering the steps
        // changes what is tested.
        showsTop("designed state");
        QVERIFY(testsupport::pickWithMouse(form->englandan, "Airports Germany"));
        showsTop("English arrivals region picked");
        click("Modusan");
        showsTop("arrivals");
        QVERIFY(testsupport::pickWithMouse(form->laenderan, "Flughäfen in den USA"));
        showsTop("region picked");
        click("Modusab");
        showsTop("departures");
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in Deutschland"));
        showsTop("German airports");
    }

    // Text typed into a region picker shows no list: not by Return, Tab or a
    // mode button, and Qt completes nothing. The text stays as typed.
    void typedRegionShowsNothing_data()
    {
        // clang-format off
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then");
        // Differs from a caption only in its capitals, so a completion or a search ignoring case
        // would show itself by changing the text or choosing an entry.
        QTest::newRow("lower case + Tab") << "English" << "englandab" << "airports germany" << "Tab";
        // Even the exact caption counts as typed text and not as a choice; the current index must
        // still be -1 at the end.
        QTest::newRow("whole caption + Tab") << "English" << "englandab" << "Airports Germany" << "Tab";
        QTest::newRow("start + Return") << "English" << "englandab" << "Airports U" << "Return";
        QTest::newRow("German + Return") << "" << "laender" << "Flughäfen in den USA" << "Return";
        QTest::newRow("German lower case + Tab") << "" << "laender" << "flughäfen in deutschland" << "Tab";
        QTest::newRow("then the mode button") << "English" << "englandab" << "Airports Europe" << "Modeab";
        // clang-format on
    }
    void typedRegionShowsNothing()
    {
        QFETCH(QString, language);
        QFETCH(QString, region);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        // SpeedButton1 switches the window to English, leaving englandab as the only region
        // picker; the German rows reach the same point for laender with a mode click.
        if (language == QLatin1String("English"))
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        else
            click("Modusab");
        QCOMPARE(visible(regionPickers), QStringList{region});
        // Taken before typing, so the later comparison shows that nothing was added or removed.
        const QStringList lists = visible(airportPickers);
        platform::ComboBoxEx* p = picker(region);
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::typeInto(p, typed));
        if (then == QLatin1String("Tab")) {
            // The key goes to whichever widget has the focus after typing. Waiting until the
            // picker has lost it makes sure that leaving the field has been dealt with before the
            // checks.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(!p->hasFocus());
        } else if (then == QLatin1String("Return")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            click(then);
        }
        // The checks expect that nothing happens, so pending events must run first; otherwise a
        // late reaction would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(visible(airportPickers), lists);
        QCOMPARE(topAirport(), QStringLiteral("leer"));
        QCOMPARE(p->Text(), typed);
        QCOMPARE(p->currentIndex(), -1);
        QCOMPARE(navigations.size(), 0);
    }

    // The wheel over a closed region picker changes no region.
    void wheelOverRegionPicker()
    {
        click("Modusab");
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in den USA"));
        // Picking opens a popup, so the main window is made active again before the test relies on
        // focus.
        QVERIFY(activateMainWindow());
        // The focus in the airport list, away from the region picker.
        QTest::mouseClick(form->usa->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(form->usa->hasFocus());
        // The USA are the middle entry of laender, so a working wheel could move either way. One
        // notch one way and three back cannot cancel out: the region would end at the first or
        // last entry, whereas a single notch each way would return to the USA and hide the change.
        for (int notches : {1, -1, -1, -1})
            testsupport::turnWheel(form->laender, notches);
        QCoreApplication::processEvents();
        QCOMPARE(form->laender->Text(), QStringLiteral("Flughäfen in den USA"));
        QCOMPARE(visible(airportPickers), QStringList{"usa"});
        QVERIFY(form->usa->hasFocus());
    }

    void airportKeptAcrossRegions()
    {
        click("Modusab");
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in den USA"));
        QVERIFY(testsupport::pickWithMouse(form->usa, "Denver Intl"));
        // Starts after the airport was picked, so only the two region changes are counted.
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in Deutschland"));
        QVERIFY(testsupport::pickWithMouse(form->laender, "Flughäfen in den USA"));
        QCOMPARE(topAirport(), QStringLiteral("usa"));
        // The list for the USA was hidden in between and comes back with its chosen airport,
        // without asking the browser for a page again.
        QCOMPARE(form->usa->Text(), QStringLiteral("Denver Intl"));
        QCOMPARE(navigations.size(), 0);
    }
};

ZELVORA_TEST_MAIN(ModesTest)
#include "tst_modes.moc"
