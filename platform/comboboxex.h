#pragma once

#include <QComboBox>

#include <functional>

namespace platform {

class ImageList;

// An editable picker whose items carry a picture index into an image list.
// OnClick runs when the user picks an item, with the mouse in the open list or
// with the arrow keys (each step a pick of its own); the picker's text is the
// picked item's caption by then. A change of the chosen item made by code, and
// showing or hiding the picker, run nothing.
class ComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget* parent);

    void setImages(const ImageList* images);
    const ImageList* images() const { return images_; }

    // Adds an item; imageIndex -1 shows no picture.
    void addItemEx(const QString& caption, int imageIndex);
    int imageIndex(int item) const;

    QString Text() const { return currentText(); }
    // Leaves no item chosen and an empty text, without running OnClick.
    void ClearSelection();

    std::function<void()> OnClick;

    void showPopup() override;

private:
    const ImageList* images_ = nullptr;
};

} // namespace platform
