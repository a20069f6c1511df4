#include "Unit4.h"

namespace zelvora {

TForm4* Form4 = nullptr;

TForm4::TForm4()
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Form4"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(473, 345);
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

} // namespace zelvora
