#include "webbrowser.h"

#include "application.h"
#include "toolkiterror.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace platform {

namespace {

bool showPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The pages chosen in the print dialog; none for all of them.
QPageRanges chosenPages(const QPrinter& printer)
{
    return printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
}

WebBrowser::PrintDialog& printDialog()
{
    static WebBrowser::PrintDialog dialog = showPrintDialog;
    return dialog;
}

} // namespace

void startBrowserEngine()
{
    // The default profile is the engine's first state: creating it starts the
    // engine and its helper processes.
    QWebEngineProfile::defaultProfile();
}

WebBrowser::WebBrowser(QWidget* parent)
    : QWidget(parent)
{
    // Here the control fails if the engine cannot start; in a window that
    // started it at its creation's beginning, it runs already.
    startBrowserEngine();
    view_ = new QWebEngineView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    connect(view_, &QWebEngineView::loadProgress, this,
            [this](int progress) { emit progressChange(progress, 100); });
    connect(view_, &QWebEngineView::printFinished, this, &WebBrowser::finishPrint);
    connect(view_->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool success) { finishPrint(success); });

    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (popup_)
            popup_->popup(view_->mapToGlobal(pos));
    });
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (address.trimmed().isEmpty() || !url.isValid())
        throw BrowserError(QStringLiteral("Die Adresse \"%1\" ist ungültig").arg(address));
    emit navigationRequested(url);
    view_->load(url);
}

void WebBrowser::print()
{
    if (printer_)
        throw BrowserError(QStringLiteral("Es wird bereits gedruckt"));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printDialog()(*printer, this))
        return;
    QPrinter* job = printer.get();
    printer_ = std::move(printer);
    // Printing into a PDF file keeps the page's text; a printer gets the page
    // as pictures. Either way the paper, orientation and margins, and the
    // pages chosen in the dialog, go with it; a printer also takes the copies.
    job->setPageRanges(chosenPages(*job));
    if (job->outputFormat() == QPrinter::PdfFormat && !job->outputFileName().isEmpty())
        view_->page()->printToPdf(job->outputFileName(), job->pageLayout(), job->pageRanges());
    else
        view_->print(job);
}

void WebBrowser::finishPrint(bool success)
{
    if (!printer_)
        return;
    printer_.reset();
    emit printFinished(success);
    if (!success) {
        if (auto* app = Application::instance())
            app->showException(
                BrowserError(QStringLiteral("Die Seite konnte nicht gedruckt werden")));
    }
}

QUrl WebBrowser::url() const
{
    return view_->url();
}

void WebBrowser::setPopupMenu(QMenu* menu)
{
    popup_ = menu;
}

void WebBrowser::setPrintDialog(PrintDialog dialog)
{
    printDialog() = dialog ? std::move(dialog) : PrintDialog(showPrintDialog);
}

} // namespace platform
