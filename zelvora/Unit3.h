#pragma once

#include <QDialog>

namespace zelvora {

// The version-check window: shows the maker's version page.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3();
    ~TForm3() override;
};

extern TForm3* Form3;

} // namespace zelvora
