#pragma once

#include <QDialog>

namespace zelvora {

// The splash window: borderless, shown once at start.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2();
    ~TForm2() override;
};

extern TForm2* Form2;

} // namespace zelvora
