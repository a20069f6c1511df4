/*
 * Shows the About window, which ueberClick runs modally: the constructor completes the artwork and
 * binds the button, and the button closes the window held in Form4.
 */
#include "Unit4.h"

#include "Unit1.h"
#include "application.h"
#include "artworkband.h"
#include "controls.h"
#include "handlers.h"

#include <QShowEvent>

namespace zelvora {

TForm4* Form4 = nullptr;

TForm4::TForm4()
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    completeArtworkBand(Image1, Label1);
    platform::fitLabels(this);
    platform::bindEvent(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

TForm4::~TForm4()
{
    platform::releaseReference(Form4, this);
}

void TForm4::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as a restore after minimizing, and
    // must not place the window again.
    if (!event->spontaneous())
        platform::showAsSecondaryWindow(this, platform::Placement::MainFormCentre);
    QDialog::showEvent(event);
}

void TForm4::Button1Click()
{
    platform::closeHeld(Form4);
}

} // namespace zelvora
