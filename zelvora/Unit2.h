#pragma once

#include "ui_Unit2.h"

#include <QDialog>

class QTimer;

namespace zelvora {

// The splash window: borderless, the product artwork over a black band with
// the version, notice and date lines. Its timer clicks its hidden button every
// 3000 ms from the window's creation on, shown or not; the button closes the
// splash held in Form2, whichever instance the button belongs to. Its
// components, named as in its form description Unit2.ui, are members of
// Ui::TForm2; the timer, which the description cannot hold, follows them.
class TForm2 : public QDialog, public Ui::TForm2 {
    Q_OBJECT
public:
    TForm2();
    ~TForm2() override;

    QTimer* Timer1;

    // Event handlers.
    void Timer1Timer();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm2* Form2;

// The last step of the start-up activation: creates a further splash instance
// owned by the application, holds it in Form2 and shows it modally. Returns
// when it has closed, at the next tick of either instance's timer.
void showSplash();

} // namespace zelvora
