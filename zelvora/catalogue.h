#pragma once

#include "toolkiterror.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

namespace zelvora {

// Europe holds the other countries of Europe, and with them Melbourne, Sydney
// and Tokyo.
enum class Region { Germany, Europe, USA };
enum class Mode { Departures, Arrivals };
// Both: the two USA lists serve the German and the English interface alike.
enum class ListLanguage { German, English, Both };

struct CatalogueEntry {
    QString caption; // picker item text and the text the lookup compares
    int flag;        // index into the 16 flag pictures, -1 for none
    QString address; // page address for the list's mode (and language)
};

struct CatalogueList {
    QString picker;  // objectName of its airport picker
    QString handler; // name of the handler bound to that picker
    Region region;
    Mode mode;
    ListLanguage language;
    QVector<CatalogueEntry> entries; // display order
};

// A catalogue file that cannot be used; the message names the line and the fault.
class CatalogueError : public platform::ToolkitError {
public:
    using ToolkitError::ToolkitError;
    QString className() const override { return QStringLiteral("CatalogueError"); }
};

// The airport catalogue: ten lists, one per region, mode and interface
// language, all views of one table with a row per airport. Pickers and
// lookups take their items, captions and addresses from here.
class Catalogue {
public:
    // The catalogue compiled into the program: the build checks the
    // catalogue file and compiles its lists in.
    static const Catalogue& builtIn();

    // Reads a catalogue file (tab-separated, UTF-8, header line, # comments).
    // Throws CatalogueError on the first fault found.
    static Catalogue fromTsv(const QByteArray& utf8);

    // The ten lists: deut, deutan, engdeutab, engdeutan, europa, europaan,
    // engeuropaab, engeuropaan, usa, usaan.
    const QVector<CatalogueList>& lists() const { return lists_; }

    // The list shown by the picker of that objectName, nullptr if none.
    const CatalogueList* list(QStringView picker) const;

private:
    Catalogue() = default;

    QVector<CatalogueList> lists_;
};

} // namespace zelvora
