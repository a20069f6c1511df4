#include "Unit3.h"

#include "Unit1.h"
#include "application.h"
#include "controls.h"
#include "handlers.h"
#include "webbrowser.h"
#include "zelvora_config.h"

#include <QShowEvent>

namespace zelvora {

TForm3* Form3 = nullptr;

namespace {

const QString GermanPage = QStringLiteral(ZELVORA_VERSION_HOST "/progdata/version_ZV2/2300d.htm");
const QString EnglishPage = QStringLiteral(ZELVORA_VERSION_HOST "/progdata/version_ZV2/2300e.htm");

} // namespace

TForm3::TForm3()
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    platform::bindEvent(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

TForm3::~TForm3()
{
    platform::releaseReference(Form3, this);
}

void TForm3::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        platform::showAsSecondaryWindow(this, platform::Placement::MainFormCentre);
        // The activation handler runs once per display, when the window is up
        // and its modal loop has started: a box shown over the window, or a
        // switch to another window and back, does not run it again.
        activationDue_ = true;
        QMetaObject::invokeMethod(this, &TForm3::activate, Qt::QueuedConnection);
    }
    QDialog::showEvent(event);
}

void TForm3::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        activationDue_ = false;
    QDialog::hideEvent(event);
}

void TForm3::activate()
{
    if (!activationDue_ || !isVisible())
        return;
    activationDue_ = false;
    platform::Application::guard([this] { FormActivate(); });
}

void TForm3::FormActivate()
{
    // Each test reads the language label anew; at most one matches.
    if (Form1->Label8->text() == QLatin1String("Deutsch")) {
        Edit1->setText(GermanPage);
        WebBrowser1->Navigate(Edit1->text());
    }
    if (Form1->Label8->text() == QLatin1String("Englisch")) {
        Edit1->setText(EnglishPage);
        WebBrowser1->Navigate(Edit1->text());
    }
}

void TForm3::Button1Click()
{
    platform::closeHeld(Form3);
}

} // namespace zelvora
