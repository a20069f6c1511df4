#pragma once

#include "ui_Unit3.h"

#include <QDialog>

namespace zelvora {

// The version-check window: shows the maker's version page for the current
// interface language. Each modal display requests the page anew. Its
// components, named as in its form description Unit3.ui, are members of
// Ui::TForm3. The browser is larger than the client area and cut off at its
// edges; no control follows a change of the window's size.
class TForm3 : public QDialog, public Ui::TForm3 {
    Q_OBJECT
public:
    TForm3();
    ~TForm3() override;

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
