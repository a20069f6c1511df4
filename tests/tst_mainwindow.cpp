// The main window as it is built: its designed state, the stacking of the
// overlapping controls, the clock and the progress bar.
#include "actions.h"
#include "comboboxex.h"
#include "controls.h"
#include "mainwindowfixture.h"
#include "regional.h"
#include "speedbutton.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>

using zelvora::TForm1;

// Builds a new main window for each test and checks it as built, before any language or mode is
// applied. Functions ending in _data fill a table; the function of the same name without that
// ending runs once per row and reads the columns by name with QFETCH. The window comes from the
// fixture as form, and init() and cleanup() bracket each row, so a control hidden or shown in one
// row never reaches the next. The clock tests call the formatter directly, except for clockTicks,
// which waits for the running window.
class MainWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    // Runs before each test function and before each row of a table. If the check fails here, Qt
    // Test skips the test body, so the bodies use form without testing it.
    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { form.reset(); }

    void window()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Zelvora 2.3.0.0"));
        QCOMPARE(form->centralWidget()->size(), QSize(1004, 668));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Reads the colour from the palette, not from drawn pixels, so this checks the setting and
        // not the painting.
        QCOMPARE(form->centralWidget()->palette().color(QPalette::Window), QColor(192, 220, 192));
    }

    // Visible here means shown, not seen: isVisible() is also true for a control that another one
    // covers completely. That is why the airport pickers can all be listed as shown although they
    // share one place; stacking() checks which of them is on top.
    void designedVisibility_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        for (const char* hidden : {"Modeab", "Modean", "SpeedButton2", "Label8", "Label9", "Edit5"})
            QTest::newRow(hidden) << QString::fromLatin1(hidden) << false;
        for (const char* shown :
             {"Image1",    "Shape1",      "Label2",   "Label1",       "Label3",      "Label4",
              "SpeedButton1", "Modusan",  "SpeedButton3", "Bevel1",   "Shape2",      "Label6",
              "Label5",    "Bevel2",      "Modusab",  "Label7",       "SpeedButton4", "SpeedButton5",
              "SpeedButton6", "laender",  "laenderan", "WebBrowser5", "ProgressBar1", "europa",
              "europaan",  "deut",        "deutan",   "usa",          "usaan",       "engdeutab",
              "engdeutan", "engeuropaab", "engeuropaan", "leer",      "englandab",   "englandan"})
            QTest::newRow(shown) << QString::fromLatin1(shown) << true;
        // clang-format on
    }
    void designedVisibility()
    {
        QFETCH(QString, name);
        QFETCH(bool, visible);
        // The lookup goes by object name, so renaming a control breaks its row. A missing one
        // gives null, which the next check reports by name before w is used.
        auto* w = form->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->isVisible(), visible);
    }

    void designedTexts()
    {
        QCOMPARE(form->Label5->text(), QStringLiteral("ABFLUG"));
        QCOMPARE(form->Label5->font().pointSize(), 12);
        // This is the clock label. It stays empty until the first tick, so the check relies on
        // running within the first second of the window's life.
        QVERIFY(form->Label2->text().isEmpty());
        QCOMPARE(form->Label8->text(), QStringLiteral("Label8"));
        QCOMPARE(form->Label9->text(), QStringLiteral("Label9"));
        QVERIFY(form->Edit5->text().isEmpty());
        QCOMPARE(form->ProgressBar1->value(), 0);
        QVERIFY(form->SpeedButton5->isEnabled());
        // Buttons bound to an action take its caption.
        QCOMPARE(form->SpeedButton4->text(), QStringLiteral("&Beenden"));
        QCOMPARE(form->SpeedButton3->text(), QStringLiteral("Homepage"));
        QCOMPARE(form->Beenden1->text(), QStringLiteral("&Beenden"));
        QCOMPARE(form->homepagemenu->text(), QStringLiteral("Homepage"));
        // findChildren() searches all levels below the window, so a picker added later has to meet
        // these two rules as well: no text at the start and an editable text part.
        for (auto* picker : form->findChildren<platform::ComboBoxEx*>()) {
            QVERIFY2(picker->currentText().isEmpty(), qPrintable(picker->objectName()));
            QVERIFY(picker->isEditable());
        }
        // The placeholder picker has no image list, while usa points to the window's own list. The
        // second check compares pointers, so a separate list with equal pictures would fail.
        QVERIFY(!form->leer->images());
        QCOMPARE(form->usa->images(), form->ImageList1.get());
    }

    // Flattens the menu bar into lines of the form name=text, with two blanks in front of the
    // items of a menu. Comparing the whole list catches a missing, additional or moved entry at
    // once; a separator would show up as a line with an empty name and text.
    void menuTree()
    {
        QStringList tree;
        for (QAction* top : form->menuBar()->actions()) {
            // Each entry of the menu bar must open a menu, because menu() is used here without a
            // test for null.
            tree << top->menu()->objectName() + QLatin1Char('=') + top->text();
            for (QAction* item : top->menu()->actions())
                tree << QStringLiteral("  ") + item->objectName() + QLatin1Char('=') + item->text();
        }
        const QStringList expected = {"Programm1=Programm",
                                      "  Beenden2=Beenden",
                                      "Styles1=Styles",
                                      "  Standard1=Standard",
                                      "  Wolken1=Wolken",
                                      "  Sonnenuntergang1=Sonnenuntergang",
                                      "Hilfe1=Hilfe",
                                      "  homepagemenu=Homepage",
                                      "  version=Auf neue Version prüfen",
                                      "  ueber=Über Zelvora 2"};
        QCOMPARE(tree, expected);
    }

    // Later controls lie on top at a shared place; drawn controls lie below
    // pickers; hiding and showing again keeps the order.
    void stacking_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("hide");
        QTest::addColumn<QStringList>("show");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("top");
        // Three rows below use a fourth place, QPoint(130, 30), or one of these. Each is a spot
        // where several controls overlap, so the row's result depends on their order and not only
        // on their visibility.
        const QPoint region(20, 98), airport(320, 98), language(20, 30);
        QTest::newRow("region place") << QStringList{} << QStringList{} << region << "englandan";
        QTest::newRow("airport place") << QStringList{} << QStringList{} << airport << "leer";
        QTest::newRow("under leer") << QStringList{"leer"} << QStringList{} << airport << "engeuropaan";
        // Takes away the ten upper pickers of the airport place, listed from top to bottom, until
        // only europa is left.
        QTest::newRow("bottom of the airports")
            << QStringList{"leer", "engeuropaan", "engeuropaab", "engdeutan", "engdeutab", "usaan",
                           "usa", "deutan", "deut", "europaan"}
            << QStringList{} << airport << "europa";
        QTest::newRow("under englandan") << QStringList{"englandan"} << QStringList{} << region
                                         << "englandab";
        // Both pickers are hidden but only laenderan returns. It must not jump above englandan,
        // which was visible all the time: showing a control does not raise it.
        QTest::newRow("shown again stays below")
            << QStringList{"englandab", "laenderan"} << QStringList{"laenderan"} << region
            << "englandan";
        QTest::newRow("hidden then shown is still on top")
            << QStringList{"leer"} << QStringList{"leer"} << airport << "leer";
        QTest::newRow("language button") << QStringList{} << QStringList{} << language
                                         << "SpeedButton1";
        // SpeedButton2 is hidden by design, so the row has to show it first. It then covers
        // SpeedButton1 without being raised.
        QTest::newRow("German language button above")
            << QStringList{} << QStringList{"SpeedButton2"} << language << "SpeedButton2";
        QTest::newRow("German arrivals button") << QStringList{} << QStringList{} << QPoint(130, 30)
                                                << "Modusan";
        QTest::newRow("English arrivals button above")
            << QStringList{} << QStringList{"Modean"} << QPoint(130, 30) << "Modean";
        // clang-format on
    }
    void stacking()
    {
        QFETCH(QStringList, hide);
        QFETCH(QStringList, show);
        QFETCH(QPoint, at);
        QFETCH(QString, top);
        // All hiding comes before all showing. A name in both lists therefore ends up visible,
        // having gone through a full hide and show, which is what the "shown again" rows need.
        for (const QString& name : hide)
            form->findChild<QWidget*>(name)->hide();
        for (const QString& name : show)
            form->findChild<QWidget*>(name)->show();
        QCOMPARE(topmostAt(at.x(), at.y()), top);
    }

    void clockFormat_data()
    {
        // clang-format off
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        // The German rows keep two digits for the hour throughout the day: 9 gives "09" and
        // midnight gives "00".
        QTest::newRow("German morning") << "de_DE" << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("German evening") << "de_DE" << QTime(21, 5, 3) << "21:05:03";
        QTest::newRow("German midnight") << "de_DE" << QTime(0, 0, 0) << "00:00:00";
        // The US rows drop the leading zero and count from 12: hour 0 gives "12" with AM, hour 12
        // gives "12" with PM, and hour 21 gives "9" with PM.
        QTest::newRow("US morning") << "en_US" << QTime(9, 5, 3) << "9:05:03 AM";
        QTest::newRow("US evening") << "en_US" << QTime(21, 5, 3) << "9:05:03 PM";
        QTest::newRow("US midnight") << "en_US" << QTime(0, 0, 0) << "12:00:00 AM";
        QTest::newRow("US noon") << "en_US" << QTime(12, 30, 0) << "12:30:00 PM";
        QTest::newRow("British") << "en_GB" << QTime(21, 5, 3) << "21:05:03";
        // Unit words in the long format: the short format's separator.
        QTest::newRow("Korean, marker in front") << "ko_KR" << QTime(21, 5, 3)
                                                 << QString::fromUtf8("오후 9:05:03");
        QTest::newRow("Japanese") << "ja_JP" << QTime(21, 5, 3) << "21:05:03";
        QTest::newRow("Canadian French") << "fr_CA" << QTime(9, 5, 3) << "09:05:03";
        QTest::newRow("zone name in front") << "zh_CN" << QTime(21, 5, 3) << "21:05:03";
        // A day period in front: a 12-hour clock with its marker there.
        QTest::newRow("Taiwan morning") << "zh_TW" << QTime(9, 5, 3) << QString::fromUtf8("上午 9:05:03");
        QTest::newRow("Taiwan evening") << "zh_TW" << QTime(20, 10, 51) << QString::fromUtf8("下午 8:10:51");
        // No punctuation left where the zone name stood.
        QTest::newRow("Albanian") << "sq_AL" << QTime(21, 31, 43) << "9:31:43 e pasdites";
        QTest::newRow("Belarusian") << "be_BY" << QTime(21, 32, 10) << "21:32:10";
        QTest::newRow("Finnish separator") << "fi_FI" << QTime(9, 5, 3) << "9.05.03";
        QTest::newRow("Danish separator") << "da_DK" << QTime(9, 5, 3) << "09.05.03";
        // clang-format on
    }
    void clockFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        // The locale is passed in explicitly, so these rows do not depend on the default locale of
        // the machine or on what clockTicks sets.
        QCOMPARE(platform::longTimeText(time, QLocale(locale)), expected);
    }

    // Every locale Qt knows gives the clock's structure: hours, separator,
    // minutes and seconds in two digits, and only for a 12-hour clock the
    // locale's own AM/PM text with a blank, in front or behind.
    void clockEveryLocale()
    {
        // Chosen for the borders: hours 0 and 12 both read 12 on a 12-hour clock, 9 and 20 give a
        // one-digit hour there (9 and 8), and the minutes 5 and seconds 3 and 9 need a zero in
        // front.
        const QList<QTime> times = {QTime(0, 0, 0), QTime(9, 5, 3), QTime(12, 30, 59),
                                    QTime(20, 10, 51), QTime(23, 59, 9)};
        // Deviations are collected instead of ending the test at the first one, so a single run
        // shows how many locales are affected.
        QStringList faults;
        const QList<QLocale> locales = QLocale::matchingLocales(
            QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        // Without a lower limit an empty or very short list would let the loop below pass while
        // checking next to nothing.
        QVERIFY(locales.size() > 300);
        for (const QLocale& locale : locales) {
            QStringList digits;
            // Locales write digits in their own scripts. They are joined as alternatives, so a
            // digit that takes more than one UTF-16 unit still counts as one.
            for (int d = 0; d <= 9; ++d)
                digits << QRegularExpression::escape(locale.toString(d));
            const QString digit = QStringLiteral("(?:%1)").arg(digits.join(QLatin1Char('|')));
            const QString markers = QRegularExpression::escape(locale.amText()) + QLatin1Char('|')
                + QRegularExpression::escape(locale.pmText());
            // Groups: 1 marker in front, 2 hour, 3 separator, 4 minutes, 5 seconds, 6 marker
            // behind. The \3 demands the same separator both times. "9:05:03 PM" gives "9", ":",
            // "05", "03" and "PM" in group 6. The two-argument arg() fills both places in one
            // pass, so nothing inside the marker texts is taken for a place number.
            const QRegularExpression clock(
                QStringLiteral(
                    "^(?:(%1) )?(%2{1,2})([^\\p{L}\\p{N}\\s]+)(%2{2})\\3(%2{2})(?: (%1))?$")
                    .arg(markers, digit));
            // A 12-hour clock: hours h with an AM/PM text (A, a) or a day
            // period (B, b) outside the quoted words of the long format.
            QString unquoted = locale.timeFormat(QLocale::LongFormat);
            // Quoted parts are literal words. An 'h' standing there as a unit word would otherwise
            // be taken for the 12-hour field.
            unquoted.remove(QRegularExpression(QStringLiteral("'[^']*'")));
            const bool twelveExpected = unquoted.contains(QLatin1Char('h'))
                && unquoted.contains(QRegularExpression(QStringLiteral("[aAbB]")));
            // The hours of one locale are written alike all day: with a
            // leading zero or without, on a 12-hour clock or a 24-hour one.
            int twelveHours = -1;
            int leadingZero = -1;
            for (const QTime& time : times) {
                const QString text = platform::longTimeText(time, locale);
                const QRegularExpressionMatch m = clock.match(text);
                auto fault = [&](const char* what) {
                    faults << QStringLiteral("%1 %2: \"%3\" (%4)")
                                  .arg(locale.name(), time.toString(), text, QLatin1String(what));
                };
                if (!m.hasMatch()) {
                    fault("not the clock's structure");
                    // Without a match all groups are empty, so the checks below would only add
                    // misleading faults. The two remembered values stay as they were.
                    continue;
                }
                // At most one side may hold the marker. Joining the two gives whichever is
                // present, and an empty result means a 24-hour clock.
                const QString marker = m.captured(1) + m.captured(6);
                const bool twelve = !marker.isEmpty();
                if (!m.captured(1).isEmpty() && !m.captured(6).isEmpty()) {
                    fault("two markers");
                    continue;
                }
                bool ok = false;
                // Read through the locale, so its own digits and a leading zero are understood:
                // "09" gives 9.
                const int hour = locale.toInt(m.captured(2), &ok);
                const int minute = locale.toInt(m.captured(4));
                const int second = locale.toInt(m.captured(5));
                if (!ok || minute != time.minute() || second != time.second())
                    fault("wrong figures");
                if (twelve) {
                    // Hours 0 and 12 both become 12; 20 becomes 8 and 23 becomes 11.
                    const int expected = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
                    if (hour != expected)
                        fault("wrong hour on a 12-hour clock");
                    if (marker != (time.hour() < 12 ? locale.amText() : locale.pmText()))
                        fault("wrong AM/PM text");
                } else if (hour != time.hour()) {
                    fault("wrong hour on a 24-hour clock");
                }
                if (twelveHours >= 0 && twelveHours != int(twelve))
                    fault("clock changes between 12 and 24 hours");
                twelveHours = twelve;
                if (twelve != twelveExpected)
                    fault(twelveExpected ? "no AM/PM text on a 12-hour clock"
                                         : "AM/PM text on a 24-hour clock");
                // Only an hour below 10 can show whether a zero is put in front. "09" is longer
                // than "9" and gives 1, while "9" gives 0. On a 12-hour clock 20:10:51 counts here
                // too, as its hour reads 8.
                if (ok && hour < 10) {
                    const int zero = m.captured(2).size() > locale.toString(hour).size();
                    if (leadingZero >= 0 && leadingZero != zero)
                        fault("leading zero comes and goes");
                    leadingZero = zero;
                }
            }
        }
        // Shows the first 20 faults at most, to keep the message readable when a whole group of
        // locales fails.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
    }

    void clockTicks()
    {
        // A default-constructed QLocale is the current default. It is kept because setDefault()
        // acts on the whole process, and it is put back at the end.
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // Empty until the first tick, a second after the window was created.
        QVERIFY(form->Label2->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!form->Label2->text().isEmpty(), testsupport::Patience);
        const QRegularExpression german(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(german.match(form->Label2->text()).hasMatch(), qPrintable(form->Label2->text()));
        // Remembered while the German text is shown, to prove below that the longer US text grows
        // to the right and leaves the left edge in place.
        const int left = form->Label2->x();
        // A change of the regional settings shows at the next tick.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // The US text ends in AM or PM, the German one in a digit, so a final M can only come from
        // a tick after the change.
        QTRY_VERIFY2_WITH_TIMEOUT(form->Label2->text().endsWith(QLatin1String("M")),
                                  qPrintable(form->Label2->text()), 5000);
        QCOMPARE(form->Label2->x(), left);
        // The label has to widen with its text, or the marker would be cut off.
        QVERIFY(form->Label2->width() >= form->Label2->sizeHint().width());
        QLocale::setDefault(before);
    }

    void progressClamp()
    {
        // Pairs of reported progress and the value the bar must show. The maximum passed is 100
        // throughout: 5000 stops at 100 and -1 at 0. The 30 after -1 shows that the bar still
        // moves after being clamped, and the two extremes of int must not wrap round to the other
        // end.
        const QList<QPair<int, int>> steps = {{0, 0},  {50, 50}, {100, 100},   {5000, 100},
                                              {-1, 0}, {30, 30}, {INT_MIN, 0}, {INT_MAX, 100}};
        for (const auto& [progress, shown] : steps) {
            form->WebBrowser5ProgressChange(progress, 100);
            QCOMPARE(form->ProgressBar1->value(), shown);
        }
    }
};

ZELVORA_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
