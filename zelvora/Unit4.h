#pragma once

#include "ui_Unit4.h"

#include <QDialog>

namespace zelvora {

// The About window: the product artwork with the version, notice and date
// lines on a black band, and an "OK" button over the picture. Its components,
// named as in its form description Unit4.ui, are members of Ui::TForm4.
class TForm4 : public QDialog, public Ui::TForm4 {
    Q_OBJECT
public:
    TForm4();
    ~TForm4() override;

    // Event handlers.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm4* Form4;

} // namespace zelvora
