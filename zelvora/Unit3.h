#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace platform {
class WebBrowser;
} // namespace platform

namespace zelvora {

// The version-check window: shows the maker's version page for the current
// interface language. Each modal display requests the page anew.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3();
    ~TForm3() override;

    // Components, in creation order.
    platform::WebBrowser* WebBrowser1;
    QPushButton* Button1;
    QLineEdit* Edit1;

    // Event handlers.
    void FormActivate();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void activate();

    // Set when the window is shown; the activation handler runs once for it.
    bool activationDue_ = false;
};

extern TForm3* Form3;

} // namespace zelvora
