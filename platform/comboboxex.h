#pragma once

#include <QComboBox>

#include <functional>

namespace platform {

class ImageList;

// An editable picker whose items carry a picture index into an image list.
// OnClick runs only when the user picks an item: with the mouse or the keys
// in the open list, or with one arrow-key step on the closed picker (each step
// a pick of its own); the picker's text is the picked item's caption by then.
// Typing into the edit part changes its text and nothing else: Return, Tab and
// the loss of the focus pick nothing and complete nothing, and the mouse wheel
// over the picker does nothing. A change of the chosen item made by code, and
// showing or hiding the picker, run nothing.
class ComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget* parent);

    void setImages(const ImageList* images);
    const ImageList* images() const { return images_; }

    struct ItemEx {
        QString caption;
        // -1 shows no picture.
        int imageIndex = -1;
    };
    // Adds items at the end, all in one step.
    void addItemsEx(const QList<ItemEx>& items);
    int imageIndex(int item) const;

    QString Text() const { return currentText(); }
    // Leaves no item chosen and an empty text, without running OnClick.
    void ClearSelection();

    std::function<void()> OnClick;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool coveredFromAbove() const;
    void pick(int index);
    void step(int direction);

    const ImageList* images_ = nullptr;
    // Set while the open list closes: a pick in it follows at once.
    bool listClosing_ = false;
};

} // namespace platform
