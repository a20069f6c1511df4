#include "comboboxex.h"

#include "application.h"
#include "imagelist.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace platform {

namespace {
constexpr int ImageIndexRole = Qt::UserRole + 1;
}

ComboBoxEx::ComboBoxEx(QWidget* parent)
    : QComboBox(parent)
{
    // Editable. The edit part is handed over as setEditable(true) makes it;
    // setEditable, and setIconSize, would also build the drop-down list at
    // once, which QComboBox otherwise builds when the list is first needed:
    // most pickers of a window are never opened.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
    // Typing into the edit part never adds an item.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    if (iconSize() != QSize(16, 16))
        setIconSize(QSize(16, 16));
    connect(this, &QComboBox::activated, this, [this](int index) {
        // The handler compares the text; make it the picked item's caption.
        setEditText(itemText(index));
        if (OnClick)
            Application::guard(OnClick);
    });
}

void ComboBoxEx::showPopup()
{
    // The drop-down list, built on first need, shows the pictures at the
    // picker's picture size.
    view()->setIconSize(iconSize());
    QComboBox::showPopup();
}

void ComboBoxEx::setImages(const ImageList* images)
{
    images_ = images;
}

void ComboBoxEx::addItemEx(const QString& caption, int imageIndex)
{
    const bool noChoice = currentIndex() < 0;
    const QPixmap picture = images_ ? images_->picture(imageIndex) : QPixmap();
    if (picture.isNull())
        addItem(caption);
    else
        addItem(QIcon(picture), caption);
    setItemData(count() - 1, imageIndex, ImageIndexRole);
    // Filling a picker chooses nothing: it keeps an empty text until a pick.
    if (noChoice)
        setCurrentIndex(-1);
}

int ComboBoxEx::imageIndex(int item) const
{
    const QVariant v = itemData(item, ImageIndexRole);
    return v.isValid() ? v.toInt() : -1;
}

void ComboBoxEx::ClearSelection()
{
    if (currentIndex() < 0)
        return;
    setCurrentIndex(-1);
    setEditText(QString());
}

} // namespace platform
