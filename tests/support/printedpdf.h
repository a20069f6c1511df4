#pragma once

// Reading a printed PDF file back, for the tests that print.

#include <QPdfDocument>
#include <QPdfSelection>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testsupport {

// What is wrong with a printed file that should hold one page for each of
// `sections`, each page `points` in size (within a point) and showing
// "Abschnitt <section>"; empty when it holds.
inline QString printedPagesProblem(const QString& path, const QStringList& sections, QSizeF points)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return QStringLiteral("%1 cannot be read as a PDF file").arg(path);
    if (document.pageCount() != sections.size())
        return QStringLiteral("%1 pages, not %2").arg(document.pageCount()).arg(sections.size());
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF size = document.pagePointSize(page);
        if (qAbs(size.width() - points.width()) >= 1 || qAbs(size.height() - points.height()) >= 1)
            return QStringLiteral("page %1 is %2 x %3 points, not %4 x %5")
                .arg(page + 1)
                .arg(size.width())
                .arg(size.height())
                .arg(points.width())
                .arg(points.height());
        const QString text = document.getAllText(page).text();
        if (!text.contains(QLatin1String("Abschnitt ") + sections[page]))
            return QStringLiteral("page %1 shows \"%2\", not section %3")
                .arg(page + 1)
                .arg(text, sections[page]);
    }
    return {};
}

} // namespace testsupport
