#include "comboboxex.h"

#include "application.h"
#include "imagelist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>

namespace platform {

namespace {
constexpr int ImageIndexRole = Qt::UserRole + 1;

// setLineEdit makes a completer for an edit part that has none, which the
// picker would delete again at once; an edit part handed over with this one
// keeps setLineEdit from making it. It is taken off again with the picker's
// setCompleter(nullptr), so no edit part keeps it.
QCompleter* standInCompleter()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(QCoreApplication::instance());
    return completer;
}
} // namespace

ComboBoxEx::ComboBoxEx(QWidget* parent)
    : QComboBox(parent)
{
    // Editable. The edit part is handed over as setEditable(true) makes it;
    // setEditable, and setIconSize, would also build the drop-down list at
    // once, which QComboBox otherwise builds when the list is first needed:
    // most pickers of a window are never opened.
    auto* edit = new QLineEdit(this);
    edit->installEventFilter(this);
    edit->setPalette(palette());
    edit->setCompleter(standInCompleter());
    setLineEdit(edit);
    // Typing into the edit part never adds an item and is never completed.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
    if (iconSize() != QSize(16, 16))
        setIconSize(QSize(16, 16));
    // The wheel neither steps the picker nor gives it the focus.
    setFocusPolicy(Qt::StrongFocus);
    // QComboBox also reports Return, the loss of the focus and the wheel as
    // activations; here only a pick in the open list counts, which comes
    // while the list closes. The arrow-key steps are picks of their own.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (listClosing_)
            pick(index);
    });
}

// Whether a picker lying above this one (made later, or raised) covers it
// whole. Pickers stand in stacks at one place, only the top one to be seen;
// the others are not drawn, nor their edit parts, which the top one's hides.
bool ComboBoxEx::coveredFromAbove() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return false;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const ComboBoxEx*>(siblings.at(i));
        if (above && !above->isHidden() && above->geometry().contains(geometry()))
            return true;
    }
    return false;
}

void ComboBoxEx::paintEvent(QPaintEvent* event)
{
    if (!coveredFromAbove())
        QComboBox::paintEvent(event);
}

bool ComboBoxEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::Paint && coveredFromAbove())
        return true;
    return QComboBox::eventFilter(watched, event);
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

void ComboBoxEx::addItemsEx(const QList<ItemEx>& items)
{
    const bool noChoice = currentIndex() < 0;
    // The items are made whole and added in one step: the picker takes one
    // change of its list, not a few for each item.
    QList<QStandardItem*> rows;
    rows.reserve(items.size());
    for (const ItemEx& item : items) {
        auto* row = new QStandardItem(item.caption);
        const QPixmap picture = images_ ? images_->picture(item.imageIndex) : QPixmap();
        if (!picture.isNull())
            row->setIcon(QIcon(picture));
        row->setData(item.imageIndex, ImageIndexRole);
        rows.append(row);
    }
    // The picker's own list, which QComboBox makes and nothing replaces.
    static_cast<QStandardItemModel*>(model())->invisibleRootItem()->appendRows(rows);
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

void ComboBoxEx::pick(int index)
{
    listClosing_ = false;
    if (index < 0 || index >= count())
        return;
    // The handler compares the text; make it the picked item's caption.
    setEditText(itemText(index));
    if (OnClick)
        Application::guard(OnClick);
}

void ComboBoxEx::hidePopup()
{
    // The open list hides itself before it reports the item picked in it;
    // when it closes without a pick (Esc, a click outside), nothing follows
    // and the mark goes with the next round of the event loop.
    listClosing_ = true;
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { listClosing_ = false; });
}

void ComboBoxEx::step(int direction)
{
    int index = currentIndex();
    do
        index += direction;
    while (index >= 0 && index < count()
           && !(model()->flags(model()->index(index, modelColumn())) & Qt::ItemIsEnabled));
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    setCurrentIndex(index);
    pick(index);
}

void ComboBoxEx::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Down and Alt+Up open and close the list, as in QComboBox.
        if (mods & Qt::AltModifier)
            break;
        event->accept();
        if (mods == Qt::NoModifier)
            step(event->key() == Qt::Key_Down ? 1 : -1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // No page steps: only the arrow keys pick on a closed picker.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The edit part takes Return without reporting that its editing
        // ended, which QComboBox would take as a choice of the typed text.
        const QSignalBlocker quiet(lineEdit());
        QComboBox::keyPressEvent(event);
        return;
    }
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBoxEx::focusOutEvent(QFocusEvent* event)
{
    // The same for the loss of the focus (Tab, a click elsewhere, hiding).
    const QSignalBlocker quiet(lineEdit());
    QComboBox::focusOutEvent(event);
}

void ComboBoxEx::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace platform
