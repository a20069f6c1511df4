// The airport catalogue: the rules its lists obey, checked over the data the
// program is built with, and the faults its reader refuses.

#include "catalogue.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

using namespace zelvora;

// Each test here is driven by a table: a slot ending in _data fills rows, and the slot of the same
// name runs once per row, reading its cells with QFETCH or QTEST. The first group of tests walks
// the lists of Catalogue::builtIn(), mostly through listNamed and entryNamed, and compares
// captions, flags and addresses with hand-kept figures. The last group feeds small tables built by
// fixture to Catalogue::fromTsv and checks either the resulting lists or the text of the
// CatalogueError. builtInIsTheFile joins the two sides by reading the catalogue file and comparing
// it with the built-in lists. initTestCase comes first, so that built-in data that cannot be
// loaded is reported once.
Q_DECLARE_METATYPE(zelvora::Region)
Q_DECLARE_METATYPE(zelvora::Mode)
Q_DECLARE_METATYPE(zelvora::ListLanguage)

namespace {

// Turns the null pointer of an unknown picker into an exception, so a mistyped name in a data row
// reports itself instead of being dereferenced. The reference points into the built-in catalogue
// and not to a copy.
const CatalogueList& listNamed(const QString& picker)
{
    if (const CatalogueList* list = Catalogue::builtIn().list(picker))
        return *list;
    throw std::invalid_argument("no catalogue list " + picker.toStdString());
}

// Returns the first entry whose caption matches exactly. The first match is the only one as long
// as captionsDistinct holds, since that test proves a caption occurs once per list.
const CatalogueEntry& entryNamed(const QString& picker, const QString& caption)
{
    for (const CatalogueEntry& entry : listNamed(picker).entries)
        if (entry.caption == caption)
            return entry;
    throw std::invalid_argument("no entry " + caption.toStdString() + " in "
                                + picker.toStdString());
}

// Collects the addresses of several lists into one set, so a page named twice, in one list or
// across lists, counts once. The list europa has 41 entries but yields 37 addresses, because its
// five Spanish airports share one page.
QSet<QString> addressesOf(const QStringList& pickers)
{
    QSet<QString> addresses;
    for (const QString& picker : pickers)
        for (const CatalogueEntry& entry : listNamed(picker).entries)
            addresses.insert(entry.address);
    return addresses;
}

// Takes the list by value, so the caller's own order stays untouched. Duplicates are kept, which
// means that comparing two sorted lists still notices an item that occurs once too often.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The iteration order of a QSet is unspecified, so a set has to pass through here before it can be
// compared with a list or printed in a repeatable way.
QStringList sorted(const QSet<QString>& set)
{
    return sorted(QStringList(set.begin(), set.end()));
}

// Fixture lines with '|' between the cells, for readability.
QByteArray fixture(std::initializer_list<const char*> lines)
{
    // Every element ends in a newline, the last one too, and an empty string gives a blank line.
    // Line numbers in expected messages count these elements: string literals that stand side by
    // side without a comma are joined by the compiler and form one line. A cell cannot contain '|'
    // itself, as each one becomes a tab.
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line).replace('|', '\t') + '\n';
    return text;
}

const char* const kHeader
    = "region|german_position|german_caption|english_position|english_caption|flag|"
      "departures_de|arrivals_de|departures_en|arrivals_en";
// A valid row at position 1 in both languages. Rows under test that follow it take position 2
// unless the position, or a repeat of this row, is what they probe.
const char* const kFirst
    = "Germany|1|Erster|1|First|1|https://a.example/d|https://a.example/a|https://a.example/d|https://a.example/a";
const char* const kSecond
    = "Germany|2|Zweiter|2|Second|1|https://b.example/d|https://b.example/a|https://b.example/d|https://b.example/a";

// The five airports that share a single page. departuresAndArrivals and pageOwners both rely on
// this list, so a caption changed in the catalogue has to be changed here as well.
const QStringList kSpanishGerman = {"Alicante - Spanien", "Bilbao - Spanien", "Malaga - Spanien",
                                    "Sevilla - Spanien", "Valencia - Spanien"};
// The same five airports under their English captions, for the English lists.
const QStringList kSpanishEnglish = {"Alicante - Spain", "Bilbao - Spain", "Malaga - Spain",
                                     "Sevilla - Spain", "Valencia - Spain"};

} // namespace

// Qt Test finds the tests through the meta-object: every private slot is run as a test, except the
// _data slots and the specially named ones such as initTestCase. A new test therefore has to be
// declared under private slots. The class has no fields, so no test depends on what another one
// left behind.
class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this by its name once before all tests; if it fails, none of them is run.
    void initTestCase();

    void tenLists_data();
    void tenLists();
    void listsAndEntriesInAll();
    void builtInIsTheFile();
    void captionsDistinct_data();
    void captionsDistinct();
    void captions_data();
    void captions();
    void flags_data();
    void flags();
    void departuresAndArrivals_data();
    void departuresAndArrivals();
    void distinctAddresses_data();
    void distinctAddresses();
    void pageOwners_data();
    void pageOwners();
    void addressPairs_data();
    void addressPairs();
    void germanyEnglishFollowsGerman_data();
    void germanyEnglishFollowsGerman();
    void europeOrderAndForm_data();
    void europeOrderAndForm();

    void fromTsvBuildsLists_data();
    void fromTsvBuildsLists();
    void fromTsvRejects_data();
    void fromTsvRejects();
};

// Asks for the built-in catalogue once in advance, so that an error in loading it appears as one
// failure with its message rather than as an uncaught exception in the first test that needs it.
void TestCatalogue::initTestCase()
{
    try {
        Catalogue::builtIn();
    } catch (const platform::ToolkitError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// ------------------------------------------------------------ the ten lists

void TestCatalogue::tenLists_data()
{
    // clang-format off
    QTest::addColumn<int>("index");
    // The index column before this one is the place of the list in Catalogue::lists(), so the rows
    // fix the order of the lists as well as their contents.
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("handler");
    // A column type must be known to Qt's meta-type system, which is why Region, Mode and
    // ListLanguage are declared with Q_DECLARE_METATYPE at the top, ahead of any use.
    QTest::addColumn<Region>("region");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<ListLanguage>("language");
    QTest::addColumn<int>("entries");

    // Short names that keep each row on one line, so the ten lists can be read as a table.
    const auto D = Mode::Departures, A = Mode::Arrivals;
    const auto de = ListLanguage::German, en = ListLanguage::English, both = ListLanguage::Both;
    QTest::newRow("deut") << 0 << "deut" << "deutClick" << Region::Germany << D << de << 18;
    QTest::newRow("deutan") << 1 << "deutan" << "deutanClick" << Region::Germany << A << de << 18;
    QTest::newRow("engdeutab") << 2 << "engdeutab" << "engdeutabClick" << Region::Germany << D << en << 18;
    QTest::newRow("engdeutan") << 3 << "engdeutan" << "engdeutanClick" << Region::Germany << A << en << 18;
    QTest::newRow("europa") << 4 << "europa" << "europaClick" << Region::Europe << D << de << 41;
    QTest::newRow("europaan") << 5 << "europaan" << "europaanClick" << Region::Europe << A << de << 41;
    QTest::newRow("engeuropaab") << 6 << "engeuropaab" << "engeuropaabClick" << Region::Europe << D << en << 41;
    QTest::newRow("engeuropaan") << 7 << "engeuropaan" << "engeuropaanClick" << Region::Europe << A << en << 41;
    // The USA has one list per mode for both languages, while Germany and Europe have one per mode
    // and language. That makes 2 x 2 x 2 + 2 = 10 lists.
    QTest::newRow("usa") << 8 << "usa" << "usaClick" << Region::USA << D << both << 14;
    QTest::newRow("usaan") << 9 << "usaan" << "usaanClick" << Region::USA << A << both << 14;
    // clang-format on
}

void TestCatalogue::tenLists()
{
    QFETCH(int, index);
    QFETCH(QString, picker);
    const Catalogue& catalogue = Catalogue::builtIn();
    // Guards the at() below, which must not be given an index past the end. A failed QVERIFY
    // leaves the function, so the access is not reached.
    QVERIFY(index < catalogue.lists().size());
    const CatalogueList& list = catalogue.lists().at(index);
    QCOMPARE(list.picker, picker);
    // Compares pointers and not contents: looking a list up by its picker must give the very
    // element that stands in lists().
    QCOMPARE(catalogue.list(picker), &list);
    QTEST(list.handler, "handler");
    QTEST(list.region, "region");
    QTEST(list.mode, "mode");
    QTEST(list.language, "language");
    // QTEST fetches the cell as the type of its first argument, so the size is cast to int to
    // match the int column; a size type of another width would not fit it.
    QTEST(int(list.entries.size()), "entries");
}

void TestCatalogue::listsAndEntriesInAll()
{
    const Catalogue& catalogue = Catalogue::builtIn();
    QCOMPARE(catalogue.lists().size(), 10);
    int entries = 0;
    for (const CatalogueList& list : catalogue.lists())
        entries += list.entries.size();
    // The sum follows from the table in tenLists_data: 4 x 18 for Germany, 4 x 41 for Europe and 2
    // x 14 for the USA, 72 + 164 + 28 = 264. An airport added to Germany or Europe raises it by 4,
    // one added to the USA by 2.
    QCOMPARE(entries, 264);
    // The placeholder picker holds no list, and picker names are compared exactly.
    QVERIFY(!catalogue.list(u"leer"));
    // "deut" is a list, so this fails if the lookup ever starts to ignore case.
    QVERIFY(!catalogue.list(u"Deut"));
}

// The lists compiled in are those the reader makes of the catalogue file.
void TestCatalogue::builtInIsTheFile()
{
    // CATALOGUE_FILE has to be defined as a string literal, because QStringLiteral is applied to
    // it.
    QFile file(QStringLiteral(CATALOGUE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Catalogue read = Catalogue::fromTsv(file.readAll());
    const Catalogue& built = Catalogue::builtIn();
    // The number of lists is compared before the loop, since the loop counts by the lists read and
    // uses the same index on the built-in ones. The entry counts are compared before the inner
    // loop for the same reason.
    QCOMPARE(built.lists().size(), read.lists().size());
    for (int i = 0; i < read.lists().size(); ++i) {
        const CatalogueList& a = built.lists().at(i);
        const CatalogueList& b = read.lists().at(i);
        QCOMPARE(a.picker, b.picker);
        QCOMPARE(a.handler, b.handler);
        QCOMPARE(a.region, b.region);
        QCOMPARE(a.mode, b.mode);
        QCOMPARE(a.language, b.language);
        QCOMPARE(a.entries.size(), b.entries.size());
        // Entries are compared by position, so a different order fails even when both lists hold
        // the same airports.
        for (int k = 0; k < b.entries.size(); ++k) {
            QCOMPARE(a.entries.at(k).caption, b.entries.at(k).caption);
            QCOMPARE(a.entries.at(k).flag, b.entries.at(k).flag);
            QCOMPARE(a.entries.at(k).address, b.entries.at(k).address);
        }
    }
}

// The rows are taken from the catalogue itself, so a further list would be covered without a
// change here.
void TestCatalogue::captionsDistinct_data()
{
    // clang-format off
    QTest::addColumn<QString>("picker");
    for (const CatalogueList& list : Catalogue::builtIn().lists())
        QTest::newRow(qPrintable(list.picker)) << list.picker;
    // clang-format on
}

// A caption must identify one entry within its list; entryNamed depends on this. The same caption
// may still occur in different lists, as the departures and arrivals of a language do.
void TestCatalogue::captionsDistinct()
{
    QFETCH(QString, picker);
    QSet<QString> captions;
    for (const CatalogueEntry& entry : listNamed(picker).entries) {
        QVERIFY2(!captions.contains(entry.caption), qPrintable(entry.caption));
        captions.insert(entry.caption);
    }
}

// Odd spellings are the system's own texts, and the umlauts must survive the
// resource: a few positions checked letter for letter, with their flags.
void TestCatalogue::captions_data()
{
    // clang-format off
    QTest::addColumn<QString>("picker");
    // Positions count from 1, as they do in the catalogue file, and not from 0 like the index of
    // entries.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("flag");

    QTest::newRow("Chicago misspelt") << "usa" << 2 << "Chicaco o Hare Intl" << 0;
    QTest::newRow("New York shortened") << "usaan" << 10 << "New York Kennedy Int" << 0;
    // The English list is expected to keep the German name of the country here, so this caption
    // must not be tidied up in the test alone.
    QTest::newRow("Prague, German country") << "engeuropaab" << 29 << "Prague - Tschechien" << -1;
    QTest::newRow("Zagreb, Kroatia") << "engeuropaan" << 40 << "Zagreb - Kroatia" << -1;
    QTest::newRow("Genua in English") << "engeuropaab" << 13 << "Genua - Italy" << 8;
    QTest::newRow("Belfast in German") << "europa" << 3 << "Belfast - England" << 4;
    QTest::newRow("Belfast in English") << "engeuropaan" << 3 << "Belfast - England" << 4;
    QTest::newRow("Kopenhagen") << "europaan" << 14 << QStringLiteral("Kopenhagen - Dänemark") << 11;
    // The English Europe lists are sorted by their own captions: this airport is number 14 under K
    // in German and number 10 under C in English. Positions therefore cannot be carried over from
    // one language to the other.
    QTest::newRow("Copenhagen moved") << "engeuropaab" << 10 << "Copenhagen - Denmark" << 11;
    QTest::newRow("Dublin moved") << "engeuropaan" << 11 << "Dublin - Ireland" << 14;
    QTest::newRow("Zürich") << "europa" << 41 << QStringLiteral("Zürich - Schweiz") << 9;
    QTest::newRow("Wien") << "europaan" << 39 << QStringLiteral("Wien - Österreich") << -1;
    QTest::newRow("Tokyo without flag") << "europa" << 35 << "Tokyo - Japan" << -1;
    QTest::newRow("Münster/Osnabrück") << "deutan" << 15 << QStringLiteral("Münster/Osnabrück") << 1;
    QTest::newRow("Munich") << "engdeutab" << 14 << "Munich" << 1;
    // clang-format on
}

void TestCatalogue::captions()
{
    QFETCH(QString, picker);
    QFETCH(int, position);
    const CatalogueList& list = listNamed(picker);
    // Position 41 of europa is its last entry and is read at index 40, so the position may equal
    // the size but not exceed it. The lower bound is not tested; a row must give at least 1.
    QVERIFY(position <= list.entries.size());
    const CatalogueEntry& entry = list.entries.at(position - 1);
    QTEST(entry.caption, "caption");
    QTEST(entry.flag, "flag");
}

// How many entries of each list of a region show each flag picture (none: -1).
void TestCatalogue::flags_data()
{
    // clang-format off
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("germany");
    QTest::addColumn<int>("europe");
    QTest::addColumn<int>("usa");

    // Together the rows cover every entry. The Europe column adds up to 10 + 8 + 6 + 6 + 1 + 1 + 1
    // + 1 + 1 + 1 + 2 + 2 + 1 = 41, the size of a Europe list, and the other two columns to 18 and
    // 14. A changed flag therefore upsets two rows, the one it leaves and the one it joins.
    QTest::newRow("none") << -1 << 0 << 10 << 0;
    QTest::newRow("0 USA") << 0 << 0 << 0 << 14;
    QTest::newRow("1 Germany") << 1 << 18 << 0 << 0;
    // A row of zeros states that no list shows this picture. It is kept so that the rows run
    // through all indices from 0 to 15.
    QTest::newRow("2 Europe") << 2 << 0 << 0 << 0;
    QTest::newRow("3 Spain") << 3 << 0 << 8 << 0;
    QTest::newRow("4 United Kingdom") << 4 << 0 << 6 << 0;
    QTest::newRow("5 France") << 5 << 0 << 6 << 0;
    QTest::newRow("6 Belgium") << 6 << 0 << 1 << 0;
    QTest::newRow("7 Yugoslavia") << 7 << 0 << 1 << 0;
    QTest::newRow("8 Italy") << 8 << 0 << 1 << 0;
    QTest::newRow("9 Switzerland") << 9 << 0 << 1 << 0;
    QTest::newRow("10 Turkey") << 10 << 0 << 1 << 0;
    QTest::newRow("11 Denmark") << 11 << 0 << 1 << 0;
    QTest::newRow("12 China") << 12 << 0 << 0 << 0;
    QTest::newRow("13 Australia") << 13 << 0 << 2 << 0;
    QTest::newRow("14 Ireland") << 14 << 0 << 2 << 0;
    QTest::newRow("15 Russia") << 15 << 0 << 1 << 0;
    // clang-format on
}

void TestCatalogue::flags()
{
    QFETCH(int, flag);
    QFETCH(int, germany);
    QFETCH(int, europe);
    QFETCH(int, usa);
    for (const CatalogueList& list : Catalogue::builtIn().lists()) {
        // Counts the entries of one list with the flag of this row. All ten lists are checked for
        // each row, so the German and the English lists of a region must agree in how often a flag
        // occurs.
        const auto count
            = std::count_if(list.entries.begin(), list.entries.end(),
                            [flag](const CatalogueEntry& e) { return e.flag == flag; });
        // Whatever is neither Germany nor Europe is measured against the USA column, so a fourth
        // region would need a branch and a column of its own.
        const int expected = list.region == Region::Germany ? germany
            : list.region == Region::Europe                 ? europe
                                                            : usa;
        // One row covers ten lists, so the message names the picker and the count found; the row
        // name alone would not tell which list failed.
        QVERIFY2(count == expected,
                 qPrintable(QStringLiteral("%1: %2 entries").arg(list.picker).arg(count)));
    }
}

// ------------------------------------------------------------------ pages

// The departures and the arrivals list of a language show the same items;
// exactly the airports named here lead to one page in both modes.
void TestCatalogue::departuresAndArrivals_data()
{
    // clang-format off
    QTest::addColumn<QString>("departures");
    QTest::addColumn<QString>("arrivals");
    QTest::addColumn<QStringList>("onePage");

    // Neither caption has an umlaut, so one list of names serves the German and the English row.
    const QStringList germany = {"Hannover", "Magdeburg"};
    // These captions read the same in both languages and are shared by the two Europe rows below;
    // the captions that are translated are added there.
    const QStringList europeRest = {"London Gatwick - England", "London Heathrow - England",
                                    "London Stansted - England", "Manchester - England",
                                    "Belfast - England", "Tokyo - Japan"};
    QTest::newRow("USA") << "usa" << "usaan"
                         << QStringList{"Chicaco o Hare Intl", "Cincinnati Intl", "Denver Intl",
                                        "Los Angeles Intl", "Miami", "Ontario Intl", "Phoenix Intl",
                                        "San Francisco Intl"};
    QTest::newRow("Germany, German") << "deut" << "deutan" << germany;
    QTest::newRow("Germany, English") << "engdeutab" << "engdeutan" << germany;
    QTest::newRow("Europe, German")
        << "europa" << "europaan"
        << kSpanishGerman + europeRest
               + QStringList{QStringLiteral("Bukarest - Rumänien"), QStringLiteral("Istanbul - Türkei"),
                             "Lyon - Frankreich", "Nizza - Frankreich", "Paris - Frankreich",
                             "Prag - Tschechien"};
    QTest::newRow("Europe, English")
        << "engeuropaab" << "engeuropaan"
        << kSpanishEnglish + europeRest
               + QStringList{"Bucharest - Romania", "Istanbul - Turkey", "Lyon - France", "Nice - France",
                             "Paris - France", "Prague - Tschechien"};
    // clang-format on
}

void TestCatalogue::departuresAndArrivals()
{
    QFETCH(QString, departures);
    QFETCH(QString, arrivals);
    QFETCH(QStringList, onePage);
    const auto& dep = listNamed(departures).entries;
    const auto& arr = listNamed(arrivals).entries;
    // Equal sizes are required first, because the loop uses one index for both lists.
    QCOMPARE(dep.size(), arr.size());
    QStringList same;
    for (int i = 0; i < dep.size(); ++i) {
        QCOMPARE(dep[i].caption, arr[i].caption);
        QCOMPARE(dep[i].flag, arr[i].flag);
        // An airport counts as having one page when its departures and arrivals addresses are the
        // same string; an address that merely leads to the same place does not count.
        if (dep[i].address == arr[i].address)
            same << dep[i].caption;
    }
    // Both sides are sorted, as the table does not follow catalogue order. The lists must match
    // completely: an airport that newly gets one page fails the test just as one that loses it
    // does.
    QCOMPARE(sorted(same), sorted(onePage));
}

// Distinct addresses of a region, of each of its lists, and how many of them
// the German and the English interface share.
void TestCatalogue::distinctAddresses_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("german");
    QTest::addColumn<QStringList>("english");
    // The columns hang together: total is shared plus germanOnly plus englishOnly, while perList
    // applies to each single list and not to a language.
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perList");
    QTest::addColumn<int>("shared");
    QTest::addColumn<int>("germanOnly");
    QTest::addColumn<int>("englishOnly");

    const QStringList usa = {"usa", "usaan"};
    // The USA lists serve both languages, so the same pair is given twice and nothing can belong
    // to one language alone. The total is 14 + 14 less the 8 pages that departures and arrivals
    // have in common, which is 20.
    QTest::newRow("USA") << usa << usa << 20 << 14 << 20 << 0 << 0;
    // Each list has 18 pages, and Hannover and Magdeburg use one page for both modes: 18 + 18 - 2
    // = 34.
    QTest::newRow("Germany") << QStringList{"deut", "deutan"} << QStringList{"engdeutab", "engdeutan"}
                             << 34 << 18 << 34 << 0 << 0;
    // In German 17 airports have one page for both modes, but the five Spanish ones share theirs,
    // which leaves 13 common pages: 37 + 37 - 13 = 61. Of these 61 the English lists share 57, so
    // 4 are left on each side and the total is 57 + 4 + 4 = 65.
    QTest::newRow("Europe") << QStringList{"europa", "europaan"} << QStringList{"engeuropaab", "engeuropaan"}
                            << 65 << 37 << 57 << 4 << 4;
    // clang-format on
}

void TestCatalogue::distinctAddresses()
{
    QFETCH(QStringList, german);
    QFETCH(QStringList, english);
    QFETCH(int, perList);
    const QSet<QString> de = addressesOf(german);
    const QSet<QString> en = addressesOf(english);
    QTEST(int((de | en).size()), "total");
    QTEST(int((de & en).size()), "shared");
    QTEST(int((de - en).size()), "germanOnly");
    QTEST(int((en - de).size()), "englishOnly");
    // For the USA the joined list names each picker twice, which only repeats the check.
    for (const QString& picker : german + english)
        QVERIFY2(addressesOf({picker}).size() == perList, qPrintable(picker));
}

// Within the lists of one language no page serves two airports, whatever the
// mode, except the one page of the five airports named here.
void TestCatalogue::pageOwners_data()
{
    // clang-format off
    QTest::addColumn<QString>("departures");
    QTest::addColumn<QString>("arrivals");
    // An empty list means that no page may be shared by two airports; otherwise it names the
    // complete group that shares one.
    QTest::addColumn<QStringList>("sharing");

    QTest::newRow("USA") << "usa" << "usaan" << QStringList();
    QTest::newRow("Germany, German") << "deut" << "deutan" << QStringList();
    QTest::newRow("Germany, English") << "engdeutab" << "engdeutan" << QStringList();
    QTest::newRow("Europe, German") << "europa" << "europaan" << kSpanishGerman;
    QTest::newRow("Europe, English") << "engeuropaab" << "engeuropaan" << kSpanishEnglish;
    // clang-format on
}

void TestCatalogue::pageOwners()
{
    QFETCH(QString, departures);
    QFETCH(QString, arrivals);
    QFETCH(QStringList, sharing);
    // Maps each address to the captions that lead to it. The captions form a set, so an airport
    // with one page for both modes, such as Hannover, is still a single owner.
    QHash<QString, QSet<QString>> owners;
    for (const QString& picker : {departures, arrivals})
        for (const CatalogueEntry& entry : listNamed(picker).entries)
            owners[entry.address].insert(entry.caption);
    int sharedPages = 0;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it->size() == 1)
            continue;
        // A page with several owners must belong to exactly the expected group. With an empty
        // group this comparison fails at once, as the page has at least two owners.
        QCOMPARE(sorted(*it), sorted(sharing));
        ++sharedPages;
    }
    // The loop alone would also pass if no page were shared at all. The count requires the Spanish
    // page to exist, and to be the same one for departures and arrivals, since two pages would
    // give 2.
    QCOMPARE(sharedPages, sharing.isEmpty() ? 0 : 1);
}

// Two addresses of one airport and how they differ: identical, in the values
// of some query items, or by query items the first has in addition.
void TestCatalogue::addressPairs_data()
{
    // clang-format off
    QTest::addColumn<QString>("listA");
    QTest::addColumn<QString>("captionA");
    QTest::addColumn<QString>("listB");
    QTest::addColumn<QString>("captionB");
    // changedValues and extraInA select the kind of comparison: both 0 means identical addresses,
    // an extraInA above 0 means additional query items, and anything else means changed values. A
    // row uses one kind, because changedValues is not looked at when extraInA is set.
    QTest::addColumn<int>("changedValues");
    QTest::addColumn<QStringList>("changedKeys");  // empty: any keys
    QTest::addColumn<int>("extraInA");

    const QStringList xy = {"x", "y"};
    QTest::newRow("Belgrade departures, by language")
        << "europa" << "Belgrad - Jugoslawien" << "engeuropaab" << "Belgrade - Yugoslavia" << 2 << xy << 0;
    QTest::newRow("Belgrade arrivals, by language")
        << "europaan" << "Belgrad - Jugoslawien" << "engeuropaan" << "Belgrade - Yugoslavia" << 2 << xy << 0;
    // The order of the two lists matters: the address with the additional item has to be the first
    // one, here the German.
    QTest::newRow("Faro departures, by language")
        << "europa" << "Faro - Portugal" << "engeuropaab" << "Faro - Portugal" << 0 << QStringList() << 1;
    QTest::newRow("Porto departures, by language")
        << "europa" << "Porto - Portugal" << "engeuropaab" << "Porto - Portugal" << 0 << QStringList() << 1;
    QTest::newRow("Faro arrivals, by language")
        << "europaan" << "Faro - Portugal" << "engeuropaan" << "Faro - Portugal" << 0 << QStringList() << 0;
    QTest::newRow("Porto arrivals, by language")
        << "europaan" << "Porto - Portugal" << "engeuropaan" << "Porto - Portugal" << 0 << QStringList() << 0;
    QTest::newRow("Copenhagen departures, moved position")
        << "europa" << QStringLiteral("Kopenhagen - Dänemark") << "engeuropaab" << "Copenhagen - Denmark"
        << 0 << QStringList() << 0;
    QTest::newRow("Shannon arrivals, by language")
        << "europaan" << "Shannon - Irland" << "engeuropaan" << "Shannon - Ireland" << 0 << QStringList() << 0;
    // Compares German departures with English arrivals, so one row covers a change of language and
    // of mode together.
    QTest::newRow("Alicante, by language")
        << "europa" << "Alicante - Spanien" << "engeuropaan" << "Alicante - Spain" << 0 << QStringList() << 0;
    QTest::newRow("Albuquerque, by mode")
        << "usa" << "Albuquerque Intl" << "usaan" << "Albuquerque Intl" << 1 << QStringList() << 0;
    QTest::newRow("Dallas Fort Worth, by mode")
        << "usa" << "Dallas Fort Worth Intl" << "usaan" << "Dallas Fort Worth Intl" << 1 << QStringList() << 0;
    QTest::newRow("New York Kennedy, by mode")
        << "usa" << "New York Kennedy Int" << "usaan" << "New York Kennedy Int" << 1 << QStringList() << 0;
    // clang-format on
}

void TestCatalogue::addressPairs()
{
    QFETCH(QString, listA);
    QFETCH(QString, captionA);
    QFETCH(QString, listB);
    QFETCH(QString, captionB);
    QFETCH(int, changedValues);
    QFETCH(QStringList, changedKeys);
    QFETCH(int, extraInA);
    const QString a = entryNamed(listA, captionA).address;
    const QString b = entryNamed(listB, captionB).address;
    if (changedValues == 0 && extraInA == 0) {
        QCOMPARE(a, b);
        return;
    }
    QVERIFY(a != b);
    const QUrl urlA(a), urlB(b);
    // Everything except the query must agree, so a different host or path fails here and the rest
    // of the test deals with query items alone.
    QCOMPARE(urlA.adjusted(QUrl::RemoveQuery), urlB.adjusted(QUrl::RemoveQuery));
    // Fully decoded items compare by their meaning, so a character that is percent-encoded in one
    // address and plain in the other makes no difference. queryItems keeps the order of the items,
    // on which the comparisons below rely.
    const auto itemsA = QUrlQuery(urlA).queryItems(QUrl::FullyDecoded);
    const auto itemsB = QUrlQuery(urlB).queryItems(QUrl::FullyDecoded);

    if (extraInA > 0) {
        // Keeps those items of the first address that also occur in the second, with key and value
        // equal. If the result equals the second query, order included, the two differ only by
        // what the first has in addition.
        QList<QPair<QString, QString>> kept;
        for (const auto& item : itemsA)
            if (itemsB.contains(item))
                kept << item;
        QCOMPARE(kept, itemsB);
        QCOMPARE(int(itemsA.size() - itemsB.size()), extraInA);
        return;
    }
    QCOMPARE(itemsA.size(), itemsB.size());
    QStringList changed;
    for (int i = 0; i < itemsA.size(); ++i) {
        // Keys must agree position by position, so only values may differ. The same items in
        // another order are a failure.
        QCOMPARE(itemsA[i].first, itemsB[i].first);
        if (itemsA[i].second != itemsB[i].second)
            changed << itemsA[i].first;
    }
    QCOMPARE(changed.size(), changedValues);
    // The changed keys are gathered in query order, so a row has to list them that way: x before y
    // for Belgrade. An empty list leaves the keys open, and only their number counts.
    if (!changedKeys.isEmpty())
        QCOMPARE(changed, changedKeys);
}

// Position n of an English list of Germany is the airport at position n of the
// German list of that mode: same page, same flag, the caption in plain letters.
void TestCatalogue::germanyEnglishFollowsGerman_data()
{
    // clang-format off
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    // Departures are paired with departures and arrivals with arrivals, as the addresses of the
    // two modes differ for most airports.
    QTest::newRow("departures") << "deut" << "engdeutab";
    QTest::newRow("arrivals") << "deutan" << "engdeutan";
    // clang-format on
}

void TestCatalogue::germanyEnglishFollowsGerman()
{
    QFETCH(QString, german);
    QFETCH(QString, english);
    const auto& de = listNamed(german).entries;
    const auto& en = listNamed(english).entries;
    QCOMPARE(en.size(), de.size());
    for (int i = 0; i < de.size(); ++i) {
        QString plain = de[i].caption;
        // Only the small letters ö and ü are spelled out; any other letter must be the same in
        // both captions. "Münster/Osnabrück" is thus expected as "Muenster/Osnabrueck".
        plain.replace(u'ö', QLatin1String("oe")).replace(u'ü', QLatin1String("ue"));
        // The one airport with an English name of its own; the replacement above would give
        // "Muenchen". The test looks at the original caption, since plain has already been
        // changed.
        if (de[i].caption == QStringLiteral("München"))
            plain = QStringLiteral("Munich");
        QCOMPARE(en[i].caption, plain);
        QCOMPARE(en[i].address, de[i].address);
        QCOMPARE(en[i].flag, de[i].flag);
    }
}

// Each list of Europe stands in the alphabetical order of its own captions,
// each a place, " - " and a country; only German captions hold umlauts.
void TestCatalogue::europeOrderAndForm_data()
{
    // clang-format off
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("withUmlauts");
    QTest::newRow("europa") << "europa" << 6;
    QTest::newRow("europaan") << "europaan" << 6;
    QTest::newRow("engeuropaab") << "engeuropaab" << 0;
    QTest::newRow("engeuropaan") << "engeuropaan" << 0;
    // clang-format on
}

void TestCatalogue::europeOrderAndForm()
{
    QFETCH(QString, picker);
    const auto& entries = listNamed(picker).entries;
    // Requires at least two characters on each side of the separator and no blank at either end.
    // The pattern alone would let a second " - " pass inside one of the parts, so the separators
    // are counted as well.
    const QRegularExpression form(QStringLiteral("^\\S.*\\S - \\S.*\\S$"));
    const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜ]"));
    int withUmlauts = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QString& caption = entries[i].caption;
        QVERIFY2(form.match(caption).hasMatch() && caption.count(QStringLiteral(" - ")) == 1,
                 qPrintable(caption));
        // QString's < compares character codes and not by the rules of a language, so ü comes
        // after every plain letter and Zürich stands last. The strict comparison also rules out
        // equal neighbours.
        if (i > 0)
            QVERIFY2(entries[i - 1].caption < caption, qPrintable(caption));
        // Adds 1 for a caption with at least one umlaut, so captions are counted and not letters;
        // "Wien - Österreich" adds 1 for its country alone.
        withUmlauts += caption.contains(umlaut);
    }
    QTEST(withUmlauts, "withUmlauts");
}

// ----------------------------------------------------------- the reader

// Columns found by name, rows ordered by their positions, comments and
// blank lines skipped, no airport code needed.
void TestCatalogue::fromTsvBuildsLists_data()
{
    // clang-format off
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QList<int>>("flags");

    // The fixture has Zwei ahead of Eins, so this order can only come from german_position.
    QTest::newRow("deut") << "deut" << QStringList{"Eins", "Zwei"}
                          << QStringList{"https://one.example/dd", "https://two.example/dd"} << QList<int>{1, 5};
    QTest::newRow("deutan") << "deutan" << QStringList{"Eins", "Zwei"}
                            << QStringList{"https://one.example/ad", "https://two.example/ad"} << QList<int>{1, 5};
    // The English positions are the other way round, Two at 1 and One at 2. Captions, addresses
    // and flags must all follow them together, which shows that each language is sorted by its own
    // column.
    QTest::newRow("engdeutab") << "engdeutab" << QStringList{"Two", "One"}
                               << QStringList{"https://two.example/de", "https://one.example/de"} << QList<int>{5, 1};
    QTest::newRow("engdeutan") << "engdeutan" << QStringList{"Two", "One"}
                               << QStringList{"https://two.example/ae", "https://one.example/ae"} << QList<int>{5, 1};
    // The cell "none" becomes flag -1.
    QTest::newRow("europa") << "europa" << QStringList{"Ort - Land"}
                            << QStringList{"http://place.example/dd"} << QList<int>{-1};
    QTest::newRow("engeuropaan") << "engeuropaan" << QStringList{"Place - Country"}
                                 << QStringList{"http://place.example/ae"} << QList<int>{-1};
    QTest::newRow("usa") << "usa" << QStringList{"Town Intl"}
                         << QStringList{"https://town.example/d"} << QList<int>{0};
    QTest::newRow("usaan") << "usaan" << QStringList{"Town Intl"}
                           << QStringList{"https://town.example/a"} << QList<int>{0};
    // clang-format on
}

void TestCatalogue::fromTsvBuildsLists()
{
    QFETCH(QString, picker);
    // The columns stand in reverse order and the two Germany rows are separated by rows of other
    // regions, so a reader that relied on column places or on grouped regions would fail. Each
    // address names its airport, mode and language, for instance ad for arrivals in German, so a
    // mix-up shows in the result.
    const Catalogue catalogue = Catalogue::fromTsv(fixture({
        "# columns in an order of their own",
        "arrivals_en|departures_en|arrivals_de|departures_de|flag|english_caption|english_position|"
        "german_caption|german_position|region",
        "https://two.example/ae|https://two.example/de|https://two.example/ad|https://two.example/dd|5|Two|1|Zwei|2|Germany",
        "",
        "http://place.example/ae|http://place.example/de|http://place.example/ad|http://place.example/dd|none|"
        "Place - Country|1|Ort - Land|1|Europe",
        "https://town.example/a|https://town.example/d|https://town.example/a|https://town.example/d|0|"
        "Town Intl|1|Town Intl|1|USA",
        "https://one.example/ae|https://one.example/de|https://one.example/ad|https://one.example/dd|1|One|2|Eins|1|Germany",
    }));
    // All ten lists come into being although the fixture has just four airports.
    QCOMPARE(catalogue.lists().size(), 10);
    const CatalogueList* list = catalogue.list(picker);
    // The pointer is null for an unknown picker, so it is checked before the loop uses it.
    QVERIFY(list);
    QStringList captions, addresses;
    QList<int> flags;
    for (const CatalogueEntry& entry : list->entries) {
        captions << entry.caption;
        addresses << entry.address;
        flags << entry.flag;
    }
    QTEST(captions, "captions");
    QTEST(addresses, "addresses");
    QTEST(flags, "flags");
}

void TestCatalogue::fromTsvRejects_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("tsv");
    // The expected text may be a part of the message, which allows some rows to stop after the
    // telling words.
    QTest::addColumn<QString>("message");

    const char* usa = "USA|1|Town Intl|1|Town Intl|0|https://t.example/d|https://t.example/a|"
                      "https://t.example/d|https://t.example/a";
    // The data row has nine fields like its header, so the missing column is the only fault.
    QTest::newRow("missing column")
        << fixture({"region|german_position|german_caption|english_position|english_caption|flag|"
                    "departures_de|arrivals_de|departures_en",
                    "Germany|1|Erster|1|First|1|https://a.example/d|https://a.example/a|https://a.example/d"})
        << "line 1: the header lacks the column arrivals_en";
    // This header also lacks arrivals_en, yet the unknown name is what must be reported, as it
    // points straight at the spelling mistake.
    QTest::newRow("misspelt column")
        << fixture({"region|german_position|german_caption|english_position|english_caption|flag|"
                    "departures_de|arrivals_de|departures_en|arrival_en"})
        << "line 1: unknown column \"arrival_en\"";
    QTest::newRow("short row")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|1|https://b.example/d"})
        << "line 3: 7 fields, but the header has 10";
    QTest::newRow("duplicate caption")
        << fixture({kHeader, kFirst,
                    "Germany|2|Erster|2|Second|1|https://b.example/d|https://b.example/a|https://b.example/d|"
                    "https://b.example/a"})
        << "line 3: German caption \"Erster\" is already used on line 2";
    // Only the German position is wrong: with two airports the positions must be 1 and 2, so 3
    // leaves a gap, while the English 2 is in order.
    QTest::newRow("gap in positions")
        << fixture({kHeader, kFirst,
                    "Germany|3|Dritter|2|Third|1|https://b.example/d|https://b.example/a|https://b.example/d|"
                    "https://b.example/a"})
        << "line 3: german_position 3 leaves a gap: region Germany has 2 airports";
    QTest::newRow("position twice")
        << fixture({kHeader, kFirst,
                    "Germany|2|Zweiter|1|Second|1|https://b.example/d|https://b.example/a|https://b.example/d|"
                    "https://b.example/a"})
        << "line 3: english_position 1 is already taken on line 2";
    QTest::newRow("position zero")
        << fixture({kHeader, "Germany|0|Erster|1|First|1|https://a.example/d|https://a.example/a|"
                             "https://a.example/d|https://a.example/a"})
        << "line 2: german_position \"0\" is not a whole number";
    QTest::newRow("flag out of range")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|16|https://b.example/d|https://b.example/a|"
                                     "https://b.example/d|https://b.example/a"})
        << "line 3: flag \"16\" is neither a picture index 0..15 nor none";
    // -1 stands for no flag inside the program, but the file has to say none; the number is
    // refused there.
    QTest::newRow("flag -1 written out")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|-1|https://b.example/d|https://b.example/a|"
                                     "https://b.example/d|https://b.example/a"})
        << "line 3: flag \"-1\" is neither";
    QTest::newRow("relative address")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|1|/abflug|https://b.example/a|"
                                     "https://b.example/d|https://b.example/a"})
        << "line 3: departures_de \"/abflug\" is not an absolute http or https address";
    QTest::newRow("local file")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|1|https://b.example/d|file:///tmp/a.html|"
                                     "https://b.example/d|https://b.example/a"})
        << "line 3: arrivals_de \"file:///tmp/a.html\" is not an absolute";
    // One literal ends with '|' and the next begins with it, which makes an empty cell. The row
    // still has ten fields, so the address is at fault and not the field count.
    QTest::newRow("empty address")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|1|https://b.example/d|https://b.example/a|"
                                     "|https://b.example/a"})
        << "line 3: departures_en \"\" is not an absolute";
    // The blank at the end of the last cell must be reported and not silently trimmed.
    QTest::newRow("blank in address")
        << fixture({kHeader, kFirst, "Germany|2|Zweiter|2|Second|1|https://b.example/d|https://b.example/a|"
                                     "https://b.example/d|https://b.example/a "})
        << "line 3: arrivals_en \"https://b.example/a \" is not an absolute";
    QTest::newRow("unknown region")
        << fixture({kHeader, kFirst, kSecond, "Austria|1|Wien|1|Vienna|none|https://v.example/d|"
                                              "https://v.example/a|https://v.example/d|https://v.example/a"})
        << "line 4: region \"Austria\" is none of Germany, Europe, USA";
    QTest::newRow("USA caption per language")
        << fixture({kHeader, usa, "USA|2|Big City|2|Big Town|0|https://b.example/d|https://b.example/a|"
                                  "https://b.example/d|https://b.example/a"})
        << "line 3: english_caption differs from german_caption, but the USA lists serve both languages";
    // The addresses differ only in their query, which is enough to count as different.
    QTest::newRow("USA address per language")
        << fixture({kHeader, usa, "USA|2|Big City|2|Big City|0|https://b.example/d|https://b.example/a|"
                                  "https://b.example/d?lang=en|https://b.example/a"})
        << "line 3: departures_en differs from departures_de";
    QTest::newRow("line count includes comments")
        << fixture({"# comment", kHeader, "", kFirst, kFirst})
        << "line 5: german_position 1 is already taken on line 4";
    // The byte f6 is ö in Latin-1 but cannot occur in UTF-8. The escape ends before the l, which
    // is not a hexadecimal digit.
    QTest::newRow("not UTF-8")
        << fixture({kHeader, "Germany|1|K\xf6ln|1|Koeln|1|https://a.example/d|https://a.example/a|"
                             "https://a.example/d|https://a.example/a"})
        << "line 2: not valid UTF-8";
    QTest::newRow("no header") << fixture({"# only a comment"}) << "no header line";
    // clang-format on
}

void TestCatalogue::fromTsvRejects()
{
    QFETCH(QByteArray, tsv);
    QFETCH(QString, message);
    try {
        Catalogue::fromTsv(tsv);
        // Reached only if fromTsv did not throw; without it, faulty data that is accepted would
        // pass the test.
        QFAIL("the data was accepted");
    } catch (const CatalogueError& e) {
        // Only CatalogueError is caught, so a refusal by any other exception type fails the test.
        // The actual message is printed on a mismatch.
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included after it
// is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
