#include "Unit4.h"

#include "Unit1.h"
#include "application.h"
#include "artworkband.h"
#include "controls.h"

#include <QPushButton>
#include <QShowEvent>

namespace zelvora {

TForm4* Form4 = nullptr;

TForm4::TForm4()
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Form4"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(platform::formFont());
    // The client area fits its components.
    setFixedSize(473, 345);

    Shape1 = blackBand(this, 0, 272, 473, 73);
    Image1 = artworkImage(this, 0, 0, 473, 273);
    Label1 = bandLine(this, "Label1", 184, 272, 20, VersionLine, true, 12);
    Label2 = bandLine(this, "Label2", 136, 296, 16, MakerNotice, false, 10);
    Label3 = bandLine(this, "Label3", 192, 320, 16, DateLine, false, 10);
    Button1 = okButton(this, 199, 187);
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::Application::guard([this] { Button1Click(); }); });
}

TForm4::~TForm4()
{
    if (Form4 == this)
        Form4 = nullptr;
}

void TForm4::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        platform::showAsSecondaryWindow(this, platform::Placement::MainFormCentre);
    QDialog::showEvent(event);
}

void TForm4::Button1Click()
{
    if (Form4)
        Form4->close();
}

} // namespace zelvora
