#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QPrinter;
class QWebEngineView;

namespace platform {

// Starts the browser engine, unless it runs already. A window that holds a
// browser control calls this as its creation begins: the engine's start sets
// up, among other things, the fonts that the window's texts then find ready.
// If the engine cannot start, the window's creation fails here.
void startBrowserEngine();

// The embedded browser control. It offers what the programs need of it:
// navigation to a web address or a local file path, the progress of loading,
// and printing the page shown after a print dialog.
class WebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent);
    ~WebBrowser() override;

    // Starts loading `address` and returns at once; the page then replaces the
    // one shown. An address the control cannot take is a BrowserError.
    void Navigate(const QString& address);

    // Shows the print dialog for the page shown and prints it when the user
    // confirms, with the pages, paper and orientation chosen there. A refused
    // command is a BrowserError; a print that fails later is reported in the
    // error box.
    void print();

    QUrl url() const;

    // The menu shown on a right click in the page.
    void setPopupMenu(QMenu* menu);

    // The print dialog: fills in the printer and answers whether to print.
    // Replaceable, so that a test prints to a PDF file without the dialog.
    using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static void setPrintDialog(PrintDialog dialog);

signals:
    // Raised while a page loads: Progress of ProgressMax.
    void progressChange(int Progress, int ProgressMax);
    // Raised for every navigation that Navigate starts.
    void navigationRequested(const QUrl& url);
    // Raised when a print job has been handed over (or has failed).
    void printFinished(bool success);

private:
    void finishPrint(bool success);

    QWebEngineView* view_ = nullptr;
    QMenu* popup_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace platform
