// The ten airport pickers of the main window: their items, and the lookup a
// pick runs, leading to exactly one navigation to the chosen airport's page.
#include "mainwindowfixture.h"
#include "catalogue.h"
#include "comboboxex.h"
#include "imagelist.h"
#include "speedbutton.h"
#include "testsupport.h"
#include "webbrowser.h"

#include <QAbstractItemView>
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

private slots:
    void init() { QVERIFY(openMainWindow()); }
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
        QTest::addColumn<QString>("name");
        QTest::newRow("region picker, 3 items") << "englandan";
        QTest::newRow("airport picker, 41 items") << "europa";
        QTest::newRow("airport picker, 14 items") << "usa";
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
        QTest::addColumn<QString>("name");
        for (const CatalogueList& list : Catalogue::builtIn().lists())
            QTest::newRow(qPrintable(list.picker)) << list.picker;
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

    void arrowKeysNavigateEachStep()
    {
        QSignalSpy navigations(form->WebBrowser5, &platform::WebBrowser::navigationRequested);
        QTest::keyClick(form->usa, Qt::Key_Down);  // "Albuquerque Intl"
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

    // Choosing by code, hiding and showing run no lookup and keep the choice.
    void changesByCodeNavigateNowhere()
    {
        QTest::keyClick(form->usa, Qt::Key_Down);
        QTest::keyClick(form->usa, Qt::Key_Down);  // "Chicaco o Hare Intl"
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
