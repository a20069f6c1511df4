// The page tools of the main window: printing the page shown and the
// abbreviations page. The home page is the action Homepage.
#include "Unit1.h"

#include "webbrowser.h"
#include "zelvora_config.h"

#include <QLineEdit>

namespace zelvora {

void TForm1::SpeedButton5Click()
{
    // Nothing to print before any page was asked for.
    if (Edit5->text().isEmpty())
        return;
    WebBrowser5->print();
}

void TForm1::SpeedButton6Click()
{
    Edit5->setText(QStringLiteral(ZELVORA_ABBREVIATIONS_PAGE));
    WebBrowser5->Navigate(Edit5->text());
}

} // namespace zelvora
