/*
 * Turns a tab-separated airport table into the ten picker lists and stops at the first fault by
 * throwing CatalogueError. fromTsv walks the lines once: the first one that is neither empty nor a
 * comment is the header and fixes where each column sits, and later ones become rows checked on
 * their own. Once the whole table is read, checkRegions compares the rows with each other, and
 * buildList relies on that when it sorts. The constant tables drive both the checks and the lists,
 * so their order has to match the enums that index them.
 */
#include "catalogue.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <iterator>

namespace zelvora {
namespace {

// One entry yields one list. An entry with Both also makes readRow demand equal German and English
// columns for its region.
struct ListDef {
    const char* picker;
    const char* handler;
    Region region;
    Mode mode;
    ListLanguage language;
};

// The ten lists in the order lists() gives them: which picker shows which
// region, mode and interface language.
constexpr ListDef kLists[] = {
    {"deut", "deutClick", Region::Germany, Mode::Departures, ListLanguage::German},
    {"deutan", "deutanClick", Region::Germany, Mode::Arrivals, ListLanguage::German},
    {"engdeutab", "engdeutabClick", Region::Germany, Mode::Departures, ListLanguage::English},
    {"engdeutan", "engdeutanClick", Region::Germany, Mode::Arrivals, ListLanguage::English},
    {"europa", "europaClick", Region::Europe, Mode::Departures, ListLanguage::German},
    {"europaan", "europaanClick", Region::Europe, Mode::Arrivals, ListLanguage::German},
    {"engeuropaab", "engeuropaabClick", Region::Europe, Mode::Departures, ListLanguage::English},
    {"engeuropaan", "engeuropaanClick", Region::Europe, Mode::Arrivals, ListLanguage::English},
    {"usa", "usaClick", Region::USA, Mode::Departures, ListLanguage::Both},
    {"usaan", "usaanClick", Region::USA, Mode::Arrivals, ListLanguage::Both},
};

// The spelling a region cell must match exactly, case included; messages use it too.
struct RegionName {
    const char* name;
    Region region;
};
constexpr RegionName kRegions[]
    = {{"Germany", Region::Germany}, {"Europe", Region::Europe}, {"USA", Region::USA}};

constexpr int kFlagCount = 16;

// Index of the caption language in a row: the German columns also feed the
// lists that serve both languages.
enum Lang { De, En };
constexpr const char* kLangName[] = {"German", "English"};

// Logical columns, independent of their order in the file. The values index kColumns and the
// result of readHeader, so a new value needs its kColumns entry at the same place.
enum Column {
    ColRegion,
    ColGermanPosition,
    ColGermanCaption,
    ColEnglishPosition,
    ColEnglishCaption,
    ColFlag,
    ColIata,
    ColDeparturesDe,
    ColArrivalsDe,
    ColDeparturesEn,
    ColArrivalsEn,
    ColumnCount
};
struct ColumnDef {
    const char* name;
    bool required;
};
// In the order of the enum. The airport code helps whoever updates the file;
// nothing reads it.
constexpr ColumnDef kColumns[ColumnCount] = {
    {"region", true},          {"german_position", true},
    {"german_caption", true},  {"english_position", true},
    {"english_caption", true}, {"flag", true},
    {"iata", false},           {"departures_de", true},
    {"arrivals_de", true},     {"departures_en", true},
    {"arrivals_en", true},
};
// Indexed by Lang, as are the other arrays of two here.
constexpr Column kPositionColumn[] = {ColGermanPosition, ColEnglishPosition};
constexpr Column kCaptionColumn[] = {ColGermanCaption, ColEnglishCaption};
// [language][mode]
constexpr Column kAddressColumn[2][2]
    = {{ColDeparturesDe, ColArrivalsDe}, {ColDeparturesEn, ColArrivalsEn}};

// One airport line after its own checks. The line number is kept so that checkRegions can still
// name the line once the reading loop is over.
struct Row {
    int line = 0;
    Region region = Region::Germany;
    int position[2] = {0, 0};
    QString caption[2];
    int flag = -1;
    QString address[2][2]; // [language][mode]
};

// The fault is inserted by the last arg call, so a %1 within its text is not replaced again.
[[noreturn]] void fail(int line, const QString& fault)
{
    throw CatalogueError(QStringLiteral("Catalogue line %1: %2").arg(line).arg(fault));
}

QString name(Column column)
{
    return QString::fromLatin1(kColumns[column].name);
}

QString regionName(Region region)
{
    for (const RegionName& r : kRegions)
        if (r.region == region)
            return QString::fromLatin1(r.name);
    return {};
}

// Derived from kLists, so the equality check in readRow follows the table. As it stands, this
// holds for USA alone.
bool servesBothLanguages(Region region)
{
    return std::any_of(std::begin(kLists), std::end(kLists), [region](const ListDef& l) {
        return l.region == region && l.language == ListLanguage::Both;
    });
}

// Second index of kAddressColumn and Row::address, whose initialisers put departures first.
int modeIndex(Mode mode)
{
    return mode == Mode::Departures ? 0 : 1;
}

// Stricter than toInt, which accepts a sign and surrounding blanks: "+5" and " 5" fail here. The
// empty text needs its own test, because all_of is true for an empty range.
bool allDigits(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Gives the cell index of each Column, so the file may order its columns freely. After the checks,
// -1 can remain only for the optional iata column.
std::array<int, ColumnCount> readHeader(const QStringList& cells, int line)
{
    std::array<int, ColumnCount> at;
    at.fill(-1);
    for (int i = 0; i < cells.size(); ++i) {
        const auto known
            = std::find_if(std::begin(kColumns), std::end(kColumns),
                           [&](const ColumnDef& c) { return cells[i] == QLatin1String(c.name); });
        if (known == std::end(kColumns))
            fail(line, QStringLiteral("unknown column \"%1\" in the header").arg(cells[i]));
        const auto column = std::distance(std::begin(kColumns), known);
        // An index already set means that the name was seen before. Without this test the later
        // column would silently win.
        if (at[column] >= 0)
            fail(line, QStringLiteral("column %1 appears twice in the header").arg(cells[i]));
        at[column] = i;
    }
    for (int c = 0; c < ColumnCount; ++c)
        if (kColumns[c].required && at[c] < 0)
            fail(line, QStringLiteral("the header lacks the column %1").arg(name(Column(c))));
    return at;
}

// ok starts false and changes only if toInt runs, so "" and "1a" fail without a conversion. "0"
// converts but is below 1, and a number too large for int clears ok again.
int readPosition(const QString& cell, int line, Column column)
{
    bool ok = false;
    const int position = allDigits(cell) ? cell.toInt(&ok) : 0;
    if (!ok || position < 1)
        fail(line,
             QStringLiteral("%1 \"%2\" is not a whole number from 1 up").arg(name(column), cell));
    return position;
}

int readFlag(const QString& cell, int line)
{
    if (cell == QLatin1String("none"))
        return -1;
    bool ok = false;
    // The text "-1" is refused because of its sign, so "none" is the one way to get -1. With 16
    // pictures, "15" passes and "16" fails.
    const int flag = allDigits(cell) ? cell.toInt(&ok) : -1;
    if (!ok || flag >= kFlagCount)
        fail(line,
             QStringLiteral("flag \"%1\" is neither a picture index 0..%2 nor none")
                 .arg(cell)
                 .arg(kFlagCount - 1));
    return flag;
}

void checkAddress(const QString& cell, int line, Column column)
{
    // Looks at the raw cell, before QUrl parses it, so that blanks, tabs and control characters
    // are refused wherever they stand.
    const bool blankFree = std::none_of(cell.begin(), cell.end(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control;
    });
    const QUrl url(cell, QUrl::StrictMode);
    const bool web
        = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // A relative address has an empty scheme and so fails the web test. The host is tested
    // separately because a scheme alone does not make an address absolute.
    if (cell.isEmpty() || !blankFree || !url.isValid() || !web || url.host().isEmpty())
        fail(line,
             QStringLiteral("%1 \"%2\" is not an absolute http or https address")
                 .arg(name(column), cell));
}

Row readRow(const QStringList& cells, int line, const std::array<int, ColumnCount>& at)
{
    // The index is in range because fromTsv has matched the number of cells with the header. This
    // does not hold for ColIata, which may be -1.
    const auto cell = [&](Column c) { return cells[at[c]]; };
    Row row;
    row.line = line;

    const QString region = cell(ColRegion);
    const auto known
        = std::find_if(std::begin(kRegions), std::end(kRegions),
                       [&](const RegionName& r) { return region == QLatin1String(r.name); });
    if (known == std::end(kRegions))
        fail(line, QStringLiteral("region \"%1\" is none of Germany, Europe, USA").arg(region));
    row.region = known->region;

    for (int lang : {De, En}) {
        row.position[lang] = readPosition(cell(kPositionColumn[lang]), line, kPositionColumn[lang]);
        row.caption[lang] = cell(kCaptionColumn[lang]);
        if (row.caption[lang].isEmpty())
            fail(line, QStringLiteral("%1 is empty").arg(name(kCaptionColumn[lang])));
        for (Mode mode : {Mode::Departures, Mode::Arrivals}) {
            const Column column = kAddressColumn[lang][modeIndex(mode)];
            row.address[lang][modeIndex(mode)] = cell(column);
            checkAddress(cell(column), line, column);
        }
    }
    row.flag = readFlag(cell(ColFlag), line);

    // One list per mode serves both languages here, so an English column that
    // differs from its German one would be silently unused.
    if (servesBothLanguages(row.region)) {
        const auto same = [&](Column german, Column english) {
            if (cell(german) != cell(english))
                fail(line,
                     QStringLiteral("%1 differs from %2, but the %3 lists serve both languages")
                         .arg(name(english), name(german), regionName(row.region)));
        };
        same(ColGermanPosition, ColEnglishPosition);
        same(ColGermanCaption, ColEnglishCaption);
        same(ColDeparturesDe, ColDeparturesEn);
        same(ColArrivalsDe, ColArrivalsEn);
    }
    return row;
}

// Positions 1..n without gaps and distinct captions, per region and language.
void checkRegions(const QVector<Row>& rows)
{
    for (const RegionName& r : kRegions) {
        // Pointers into rows, valid because rows does not change while they are in use.
        QVector<const Row*> region;
        for (const Row& row : rows)
            if (row.region == r.region)
                region.append(&row);
        const int n = region.size();
        for (int lang : {De, En}) {
            QHash<int, int> positionLine;
            QHash<QString, int> captionLine;
            for (const Row* row : region) {
                const int position = row->position[lang];
                // Together with the duplicate test below, this proves that there is no gap: n
                // different positions between 1 and n must use each one. With three airports, 1,
                // 2, 4 fails here because 4 exceeds 3, and 1, 2, 2 fails below.
                if (position > n)
                    fail(row->line,
                         QStringLiteral("%1 %2 leaves a gap: region %3 has %4 airports, "
                                        "so its positions run 1..%4")
                             .arg(name(kPositionColumn[lang]))
                             .arg(position)
                             .arg(QLatin1String(r.name))
                             .arg(n));
                if (positionLine.contains(position))
                    fail(row->line,
                         QStringLiteral("%1 %2 is already taken on line %3")
                             .arg(name(kPositionColumn[lang]))
                             .arg(position)
                             .arg(positionLine.value(position)));
                positionLine.insert(position, row->line);
                const QString& caption = row->caption[lang];
                // Entries are looked up by caption, so two equal captions in one list could not be
                // told apart. The same caption in another region or language is allowed.
                if (captionLine.contains(caption))
                    fail(row->line,
                         QStringLiteral("%1 caption \"%2\" is already used on line %3")
                             .arg(QLatin1String(kLangName[lang]), caption)
                             .arg(captionLine.value(caption)));
                captionLine.insert(caption, row->line);
            }
        }
    }
}

CatalogueList buildList(const ListDef& def, const QVector<Row>& rows)
{
    // Both falls to the German columns, which readRow has already found equal to the English ones.
    const int lang = def.language == ListLanguage::English ? En : De;
    QVector<const Row*> region;
    for (const Row& row : rows)
        if (row.region == def.region)
            region.append(&row);
    // std::sort leaves the order of equal elements open; the result is fixed only because
    // checkRegions has ruled out equal positions within a region.
    std::sort(region.begin(), region.end(),
              [lang](const Row* a, const Row* b) { return a->position[lang] < b->position[lang]; });

    CatalogueList list{QString::fromLatin1(def.picker),
                       QString::fromLatin1(def.handler),
                       def.region,
                       def.mode,
                       def.language,
                       {}};
    list.entries.reserve(region.size());
    for (const Row* row : region)
        list.entries.append(
            {row->caption[lang], row->flag, row->address[lang][modeIndex(def.mode)]});
    return list;
}

} // namespace

Catalogue Catalogue::fromTsv(const QByteArray& utf8)
{
    // Splitting bytes before decoding works because no multi-byte UTF-8 character contains a line
    // feed byte. A carriage return stays on the last cell, so a file with CRLF endings is refused
    // at its header as having an unknown column.
    const QList<QByteArray> lines = utf8.split('\n');
    std::array<int, ColumnCount> columnAt{};
    // Zero means that no header has been seen. split gives at least one cell, so the count is
    // never zero afterwards.
    qsizetype fieldCount = 0;
    QVector<Row> rows;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // A new decoder for each line, so that no decoding state passes from one line to the next.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder(lines[i]);
        if (decoder.hasError())
            fail(lineNo, QStringLiteral("not valid UTF-8"));
        // This also skips the empty piece after a final line feed. Decoding comes first, so
        // invalid bytes are refused in comments too, and a line of blanks is not empty and is
        // treated as data.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        if (fieldCount == 0) {
            columnAt = readHeader(cells, lineNo);
            fieldCount = cells.size();
        } else if (cells.size() != fieldCount) {
            fail(lineNo,
                 QStringLiteral("%1 fields, but the header has %2")
                     .arg(cells.size())
                     .arg(fieldCount));
        } else {
            rows.append(readRow(cells, lineNo, columnAt));
        }
    }
    // A header without rows is accepted: the ten lists then exist but have no entries.
    if (fieldCount == 0)
        throw CatalogueError(QStringLiteral("Catalogue: no header line"));
    checkRegions(rows);

    Catalogue catalogue;
    // Appending in table order gives lists() its order.
    for (const ListDef& def : kLists)
        catalogue.lists_.append(buildList(def, rows));
    return catalogue;
}

// Compares the whole name, case included. The result points into lists_, so it must not be used
// after this catalogue is gone.
const CatalogueList* Catalogue::list(QStringView picker) const
{
    const auto found = std::find_if(lists_.begin(), lists_.end(), [picker](const CatalogueList& l) {
        return l.picker == picker;
    });
    return found == lists_.end() ? nullptr : &*found;
}

} // namespace zelvora
