#include "Unit2.h"

namespace zelvora {

TForm2* Form2 = nullptr;

TForm2::TForm2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(453, 339);
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

} // namespace zelvora
