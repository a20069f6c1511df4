#pragma once

#include <QDialog>

namespace zelvora {

// The About window: the product artwork with the version and date lines.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4();
    ~TForm4() override;
};

extern TForm4* Form4;

} // namespace zelvora
