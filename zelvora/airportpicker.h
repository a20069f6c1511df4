#pragma once

#include "comboboxex.h"

namespace zelvora {

struct CatalogueList;

// An airport picker: an extended combo box that shows one list of the
// catalogue and holds it, so that its handler's lookup runs over that list.
class AirportPicker : public platform::ComboBoxEx {
    Q_OBJECT
public:
    explicit AirportPicker(QWidget* parent);

    // Adds the list's entries as items, with their flags, and keeps the list.
    void setList(const CatalogueList& list);
    const CatalogueList& list() const { return *list_; }

private:
    const CatalogueList* list_ = nullptr;
};

} // namespace zelvora
