/*
 * Turns catalogue entries into combo box items in the same order, keeping just a pointer, so the
 * list must outlive the picker.
 */
#include "airportpicker.h"

#include "catalogue.h"

namespace zelvora {

AirportPicker::AirportPicker(QWidget* parent)
    : ComboBoxEx(parent)
{}

void AirportPicker::setList(const CatalogueList& list)
{
    list_ = &list;
    QList<ItemEx> items;
    items.reserve(list.entries.size());
    for (const CatalogueEntry& entry : list.entries)
        items.append({entry.caption, entry.flag});
    addItemsEx(items);
}

} // namespace zelvora
