#include "Unit3.h"

namespace zelvora {

TForm3* Form3 = nullptr;

TForm3::TForm3()
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(514, 278);
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

} // namespace zelvora
