// The ten airport pickers of the main window: their items, and the lookup a
// pick runs, leading to exactly one navigation to the chosen airport's page.
#include "catalogue.h"
#include "comboboxex.h"
#include "controls.h"
#include "imagelist.h"
#include "mainwindowfixture.h"
#include "speedbutton.h"
#include "testsupport.h"
#include "webbrowser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace zelvora;

class CatalogueListsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    platform::ComboBoxEx* picker(const QString& name) const
    {
        return form->findChild<platform::ComboBoxEx*>(name);
    }

    static QStringList addresses(const QSignalSpy& spy)
    {
        QStringList out;
        for (const QList<QVariant>& call : spy)
            out << call.at(0).toUrl().toString();
        return out;
    }

    static QString asNavigated(const QString& address)
    {
        return QUrl::fromUserInput(address).toString();
    }

    // Brings an airport list on top as a user does: a mode button, then the
    // region in the region picker with the mouse. Without a mode the
    // designed state's top region picker, englandan, is used.
    bool showList(const QString& mode, const QString& region, const QString& caption)
    {
        if (!mode.isEmpty())
            QTest::mouseClick(form->findChild<platform::SpeedButton*>(mode), Qt::LeftButton);
        return testsupport::pickWithMouse(picker(region), caption) && activateMainWindow();
    }

    QStringList visiblePickers() const
    {
        QStringList out;
        for (platform::ComboBoxEx* p : form->findChildren<platform::ComboBoxEx*>())
            if (p->isVisible())
                out << p->objectName();
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(openMainWindow());
        QVERIFY(activateMainWindow());
    }
    void cleanup() { form.reset(); }

    // The items of each picker are its list's entries, in order, with their flags.
    void itemsAreTheEntries()
    {
        for (const CatalogueList& list : Catalogue::builtIn().lists()) {
            platform::ComboBoxEx* p = picker(list.picker);
            QVERIFY2(p, qPrintable(list.picker));
            QCOMPARE(p->count(), list.entries.size());
            for (int i = 0; i < p->count(); ++i) {
                QCOMPARE(p->itemText(i), list.entries.at(i).caption);
                QCOMPARE(p->imageIndex(i), list.entries.at(i).flag);
                QCOMPARE(p->itemIcon(i).isNull(), list.entries.at(i).flag < 0);
            }
            QCOMPARE(p->currentIndex(), -1);
        }
        QCOMPARE(form->leer->count(), 0);
    }

    // An opened list shows eight rows at a time, with a scroll bar where the
    // list is longer, and each item's flag at 16 x 16 pixels.
    void openedList_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::newRow("region picker, 3 items") << "englandan";
        QTest::newRow("airport picker, 41 items") << "europa";
        QTest::newRow("airport picker, 14 items") << "usa";
        // clang-format on
    }
    void openedList()
    {
        QFETCH(QString, name);
        platform::ComboBoxEx* p = picker(name);
        QVERIFY(p);
        p->showPopup();
        QAbstractItemView* view = p->view();
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 5000);
        QCOMPARE(view->iconSize(), QSize(16, 16));
        QCOMPARE(view->window()->width(), p->width());
        const int rowHeight = view->sizeHintForRow(0);
        QVERIFY(rowHeight > 0);
        QCOMPARE(view->viewport()->height() / rowHeight, qMin(p->count(), 8));
        QCOMPARE(view->verticalScrollBar()->isVisible(), p->count() > 8);
        for (int i = 0; i < p->count(); ++i) {
            const QIcon icon = view->model()->index(i, 0).data(Qt::DecorationRole).value<QIcon>();
            QCOMPARE(icon.isNull(), p->imageIndex(i) < 0);
        }
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);
        QCOMPARE(p->currentIndex(), -1);
    }

    void flagPictures()
    {
        const platform::ImageList& flags = *form->ImageList1;
        QCOMPARE(flags.count(), 16);
        for (int i = 0; i < flags.count(); ++i) {
            QCOMPARE(flags.picture(i).size(), QSize(16, 16));
            QVERIFY(flags.picture(i).hasAlphaChannel());
        }
        // Ireland's picture is Italy's; every other pair differs.
        QCOMPARE(flags.picture(14).toImage(), flags.picture(8).toImage());
        for (int i = 0; i < 16; ++i)
            for (int j = i + 1; j < 16; ++j)
                if (!(i == 8 && j == 14))
                    QVERIFY2(flags.picture(i).toImage() != flags.picture(j).toImage(),
                             qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }

    // Stepping through a whole list with the arrow keys picks every item in
    // turn, and each pick navigates once, to that entry's page.
    void everyItemNavigates_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        for (const CatalogueList& list : Catalogue::builtIn().lists())
            QTest::newRow(qPrintable(list.picker)) << list.picker;
        // clang-format on
    }
    void everyItemNavigates()
    {
        QFETCH(QString, name);
        const CatalogueList* list = Catalogue::builtIn().list(name);
        platform::ComboBoxEx* p = picker(name);
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        for (int i = 0; i < list->entries.size(); ++i) {
            QTest::keyClick(p, Qt::Key_Down);
            QCOMPARE(p->currentIndex(), i);
            QCOMPARE(p->Text(), list->entries.at(i).caption);
            QCOMPARE(navigations.size(), i + 1);
            QCOMPARE(form->Edit5->text(), list->entries.at(i).address);
            QCOMPARE(addresses(navigations).last(), asNavigated(list->entries.at(i).address));
        }
    }

    // Known pages, independent of the data file, so that a list bound to the
    // wrong picker, mode or language shows.
    void pagesOfKnownAirports_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("address");
        const QString dtmDep = "https://www.dortmund-airport.de/abflug";
        const QString dtmArr = "https://www.dortmund-airport.de/ankunft";
        QTest::newRow("deut Dortmund") << "deut" << "Dortmund" << dtmDep;
        QTest::newRow("deutan Dortmund") << "deutan" << "Dortmund" << dtmArr;
        QTest::newRow("engdeutab Dortmund") << "engdeutab" << "Dortmund" << dtmDep;
        QTest::newRow("engdeutan Dortmund") << "engdeutan" << "Dortmund" << dtmArr;
        const QString ord = "https://www.flychicago.com/ohare/myflight/flightsearch/Pages/default.aspx";
        QTest::newRow("usa O'Hare") << "usa" << "Chicaco o Hare Intl" << ord;
        QTest::newRow("usaan O'Hare") << "usaan" << "Chicaco o Hare Intl" << ord;
        QTest::newRow("usa Las Vegas") << "usa" << "Las Vegas"
                                       << "https://www.harryreidairport.com/Flights/Departures";
        QTest::newRow("usaan Las Vegas") << "usaan" << "Las Vegas"
                                         << "https://www.harryreidairport.com/Flights/Arrivals";
        // clang-format on
    }
    void pagesOfKnownAirports()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, address);
        platform::ComboBoxEx* p = picker(name);
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::pickWithMouse(p, caption));
        QCOMPARE(p->Text(), caption);
        QCOMPARE(addresses(navigations), QStringList{address});
        QCOMPARE(form->Edit5->text(), address);
    }

    // A pick looks up over the list its picker holds, whatever the picker is
    // called: a USA entry is found in usa also under another list's name.
    void lookupOverTheHeldList()
    {
        form->usa->setObjectName(QStringLiteral("deut"));
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::pickWithMouse(form->usa, QStringLiteral("Las Vegas")));
        QCOMPARE(
            addresses(navigations),
            QStringList{QStringLiteral("https://www.harryreidairport.com/Flights/Departures")});
    }

    void arrowKeysNavigateEachStep()
    {
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QTest::keyClick(form->usa, Qt::Key_Down); // "Albuquerque Intl"
        navigations.clear();
        QTest::keyClick(form->usa, Qt::Key_Down);
        QTest::keyClick(form->usa, Qt::Key_Down);
        const CatalogueList* usa = Catalogue::builtIn().list(u"usa");
        QCOMPARE(form->usa->Text(), QStringLiteral("Cincinnati Intl"));
        QCOMPARE(addresses(navigations),
                 (QStringList{asNavigated(usa->entries.at(1).address),
                              asNavigated(usa->entries.at(2).address)}));
    }

    // The lookup compares exactly: a text that differs in case, by a blank,
    // or is the other language's caption, finds nothing and changes nothing.
    void textsThatMatchNothing_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("case") << "usa" << "miami";
        QTest::newRow("trailing blank") << "usa" << "Miami ";
        QTest::newRow("leading blank") << "usaan" << " Denver Intl";
        QTest::newRow("English caption in deut") << "deut" << "Munich";
        QTest::newRow("German caption in engdeutab") << "engdeutab" << "München";
        QTest::newRow("umlaut in engdeutan") << "engdeutan" << "Münster/Osnabrück";
        QTest::newRow("plain letters in deutan") << "deutan" << "Muenster/Osnabrueck";
        QTest::newRow("English caption in europa") << "europa" << "Vienna - Austria";
        QTest::newRow("German caption in engeuropaan") << "engeuropaan" << "Wien - Österreich";
        QTest::newRow("decomposed umlaut") << "europa" << QString::fromUtf8("Zu\u0308rich - Schweiz");
        QTest::newRow("empty") << "deut" << "";
        // clang-format on
    }
    void textsThatMatchNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        platform::ComboBoxEx* p = picker(name);
        // A page requested before, which must stay.
        QTest::keyClick(form->usaan, Qt::Key_Down);
        const QString before = form->Edit5->text();
        QVERIFY(!before.isEmpty());
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        p->setEditText(text);
        // The handler bound to the picker, as a pick would run it.
        QVERIFY(p->OnClick);
        p->OnClick();
        QCOMPARE(navigations.size(), 0);
        QCOMPARE(form->Edit5->text(), before);
        QVERIFY(form->SpeedButton5->isEnabled());
    }

    // Text typed into an airport picker's edit part never reaches the lookup:
    // not by Return, Tab, another click or the switch of mode or language,
    // and Qt completes nothing. The text stays as typed, nothing is chosen.
    void typedTextPicksNothing_data()
    {
        // clang-format off
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then");
        const QString usa = QStringLiteral("Flughäfen in den USA");
        const struct { const char* tag; const char* mode; const char* region; QString caption;
                       const char* list; const char* typed; const char* then; } rows[] = {
            {"lower case + Return", "Modusab", "laender", usa, "usa", "miami", "Return"},
            {"start of a caption + Return", "Modusab", "laender", usa, "usa", "Las", "Return"},
            {"whole caption + Return", "Modusab", "laender", usa, "usa", "Miami", "Return"},
            {"start of a caption + Enter", "Modusab", "laender", usa, "usa", "Las", "Enter"},
            {"whole caption + Tab", "Modusab", "laender", usa, "usa", "Denver Intl", "Tab"},
            {"arrivals + Tab", "Modusan", "laenderan", usa, "usaan", "miami", "Tab"},
            {"Germany + Return", "Modusab", "laender", QStringLiteral("Flughäfen in Deutschland"),
             "deut", "Ham", "Return"},
            {"English Germany + Tab", "", "englandan", QStringLiteral("Airports Germany"),
             "engdeutan", "dort", "Tab"},
            {"then a click into the region picker", "Modusab", "laender", usa, "usa", "Miami",
             "click region"},
            {"then the mode button", "Modusab", "laender", usa, "usa", "miami", "ANKUNFT"},
            {"then the language button", "Modusab", "laender", usa, "usa", "Las", "English"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.tag) << r.mode << r.region << r.caption << r.list << r.typed << r.then;
        // clang-format on
    }
    void typedTextPicksNothing()
    {
        QFETCH(QString, mode);
        QFETCH(QString, region);
        QFETCH(QString, caption);
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QVERIFY(showList(mode, region, caption));
        platform::ComboBoxEx* p = picker(list);
        QCOMPARE(topmostAt(320, 98), list);
        const QStringList shown = visiblePickers();
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);

        QVERIFY(testsupport::typeInto(p, typed));
        QCOMPARE(p->Text(), typed);
        if (then == QLatin1String("Return")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (then == QLatin1String("Enter")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        } else if (then == QLatin1String("Tab")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(!p->hasFocus());
        } else if (then == QLatin1String("click region")) {
            QTest::mouseClick(picker(region)->lineEdit(), Qt::LeftButton);
            QTRY_VERIFY(picker(region)->hasFocus());
        } else if (then == QLatin1String("ANKUNFT")) {
            QTest::mouseClick(form->Modusan, Qt::LeftButton);
            QTRY_VERIFY(!p->hasFocus());
        } else {
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QCOMPARE(form->Label8->text(), QStringLiteral("Englisch"));
            QTRY_VERIFY(!p->hasFocus());
        }
        QCoreApplication::processEvents();
        QCOMPARE(navigations.size(), 0);
        QVERIFY(form->Edit5->text().isEmpty());
        QCOMPARE(p->Text(), typed);
        QCOMPARE(p->currentIndex(), -1);
        if (then != QLatin1String("ANKUNFT") && then != QLatin1String("English"))
            QCOMPARE(visiblePickers(), shown);
    }

    // After typing, a pick still picks: with the mouse in the open list, with
    // the keys in the open list, or one arrow step on the closed picker. Each
    // navigates once, with the text set to the picked caption.
    void picksAfterTyping_data()
    {
        // clang-format off
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("picked");
        QTest::newRow("mouse in the open list") << "mouse" << "Las Vegas";
        // The item the keys highlight in the open list.
        QTest::newRow("keys in the open list") << "keys" << "";
        QTest::newRow("arrow step") << "arrow" << "Albuquerque Intl";
        // clang-format on
    }
    void picksAfterTyping()
    {
        QFETCH(QString, how);
        QFETCH(QString, picked);
        QVERIFY(showList("Modusab", "laender", QStringLiteral("Flughäfen in den USA")));
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::typeInto(form->usa, QStringLiteral("mia")));
        if (how == QLatin1String("mouse")) {
            QVERIFY(testsupport::pickWithMouse(form->usa, picked));
        } else if (how == QLatin1String("keys")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* list = form->usa->view();
            QTRY_VERIFY(list->isVisible());
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(navigations.size(), 0);
            picked = list->currentIndex().data().toString();
            QVERIFY(!picked.isEmpty());
            QTest::keyClick(list, Qt::Key_Return);
            QTRY_VERIFY(!list->isVisible());
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        QCOMPARE(form->usa->Text(), picked);
        const CatalogueList* usa = Catalogue::builtIn().list(u"usa");
        const auto entry
            = std::find_if(usa->entries.begin(), usa->entries.end(),
                           [&](const CatalogueEntry& e) { return e.caption == picked; });
        QVERIFY(entry != usa->entries.end());
        QCOMPARE(addresses(navigations), QStringList{asNavigated(entry->address)});
    }

    // Closing the open list without a pick picks nothing.
    void listClosedWithoutPick()
    {
        QVERIFY(showList("Modusab", "laender", QStringLiteral("Flughäfen in den USA")));
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QVERIFY(testsupport::typeInto(form->usa, QStringLiteral("Miami")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = form->usa->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(navigations.size(), 0);
        QCOMPARE(form->usa->Text(), QStringLiteral("Miami"));
    }

    // The wheel over a closed picker steps nothing and picks nothing,
    // whether the picker has the focus or not; it does not take the focus.
    void wheelDoesNothing_data()
    {
        // clang-format off
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("notches");
        QTest::newRow("no focus, down") << false << -1;
        QTest::newRow("no focus, up") << false << 1;
        QTest::newRow("focus, down") << true << -1;
        QTest::newRow("focus, up") << true << 1;
        // clang-format on
    }
    void wheelDoesNothing()
    {
        QFETCH(bool, focused);
        QFETCH(int, notches);
        QVERIFY(showList("Modusab", "laender", QStringLiteral("Flughäfen in den USA")));
        QVERIFY(testsupport::pickWithMouse(form->usa, QStringLiteral("Denver Intl")));
        QVERIFY(activateMainWindow());
        if (focused) {
            QTest::mouseClick(form->usa->lineEdit(), Qt::LeftButton);
            QTRY_VERIFY(form->usa->hasFocus());
        } else {
            form->laender->setFocus();
            QTRY_VERIFY(form->laender->hasFocus());
        }
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        for (int i = 0; i < 3; ++i)
            testsupport::turnWheel(form->usa, notches);
        QCoreApplication::processEvents();
        QCOMPARE(navigations.size(), 0);
        QCOMPARE(form->usa->Text(), QStringLiteral("Denver Intl"));
        QCOMPARE(form->usa->currentIndex(), 4);
        QCOMPARE(form->usa->hasFocus(), focused);
    }

    // Choosing by code, hiding and showing run no lookup and keep the choice.
    void changesByCodeNavigateNowhere()
    {
        QTest::keyClick(form->usa, Qt::Key_Down);
        QTest::keyClick(form->usa, Qt::Key_Down); // "Chicaco o Hare Intl"
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        form->usa->hide();
        form->usa->show();
        QCOMPARE(form->usa->Text(), QStringLiteral("Chicaco o Hare Intl"));
        form->deut->setCurrentIndex(3);
        form->usaan->setCurrentIndex(5);
        QCOMPARE(navigations.size(), 0);
        QCOMPARE(form->deut->Text(), QStringLiteral("Bremen"));
    }
};

ZELVORA_TEST_MAIN(CatalogueListsTest)
#include "tst_cataloguelists.moc"
