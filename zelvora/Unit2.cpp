#include "Unit2.h"

#include "application.h"
#include "artworkband.h"
#include "controls.h"
#include "handlers.h"

#include <QShowEvent>
#include <QTimer>

namespace zelvora {

TForm2* Form2 = nullptr;

TForm2::TForm2()
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    completeArtworkBand(Image1, Label1);
    platform::fitLabels(this);
    platform::bindEvent(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    // Counts from the window's creation, not from its display. A precise timer,
    // so that the splash never stays past its 3000 ms.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(3000);
    platform::bindEvent(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();
}

TForm2::~TForm2()
{
    platform::releaseReference(Form2, this);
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
    platform::closeHeld(Form2);
}

void showSplash()
{
    platform::Application::instance()->createForm(Form2)->exec();
}

} // namespace zelvora
