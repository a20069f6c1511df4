#include "Unit2.h"

#include "application.h"
#include "artworkband.h"
#include "controls.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace zelvora {

TForm2* Form2 = nullptr;

TForm2::TForm2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(platform::formFont());
    resize(453, 339);

    // The picture reaches 8 px past the left edge and 12 px past the right
    // one; the band under it reaches past the right and bottom edges.
    Image1 = artworkImage(this, -8, 0, 473, 273);
    Shape1 = blackBand(this, 0, 272, 465, 73);
    Label1 = bandLine(this, "Label1", 176, 272, 20, VersionLine, true, 12);
    Label2 = bandLine(this, "Label2", 128, 296, 16, MakerNotice, false, 10);
    Label3 = bandLine(this, "Label3", 184, 320, 16, DateLine, false, 10);
    Button1 = okButton(this, 192, 40);
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::Application::guard([this] { Button1Click(); }); });

    // Counts from the window's creation, not from its display. A precise timer,
    // so that the splash never stays past its 3000 ms.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this,
            [this] { platform::Application::guard([this] { Timer1Timer(); }); });
    Timer1->start();
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        platform::showAsSecondaryWindow(this, platform::Placement::DesktopCentre,
                                        platform::EscapeKey::Ignored);
    QDialog::showEvent(event);
}

void TForm2::Timer1Timer()
{
    // The button is hidden; a click from code runs its handler all the same.
    Button1->click();
}

void TForm2::Button1Click()
{
    // Closing a splash that is not shown changes nothing.
    if (Form2)
        Form2->close();
}

void showSplash()
{
    platform::Application::instance()->createForm(Form2)->exec();
}

} // namespace zelvora
