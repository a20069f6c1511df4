#pragma once

#include <QDialog>

class QPushButton;

namespace platform {
class Image;
class Label;
class Shape;
} // namespace platform

namespace zelvora {

// The About window: the product artwork with the version, notice and date
// lines on a black band, and an "OK" button over the picture.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4();
    ~TForm4() override;

    // Components, in creation order.
    platform::Shape* Shape1;
    platform::Image* Image1;
    platform::Label* Label1;
    platform::Label* Label2;
    platform::Label* Label3;
    QPushButton* Button1;

    // Event handlers.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm4* Form4;

} // namespace zelvora
