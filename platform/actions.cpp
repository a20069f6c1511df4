#include "actions.h"

#include "application.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace platform {

Action::Action(QObject* parent, const QString& caption)
    : QAction(caption, parent)
{
}

void Action::Execute()
{
    updateState();
    if (isEnabled())
        run();
}

void FileExitAction::run()
{
    if (auto* app = Application::instance(); app && app->mainForm())
        app->mainForm()->close();
}

void BrowseUrlAction::setUrl(const QString& url)
{
    url_ = url;
    updateState();
}

void BrowseUrlAction::updateState()
{
    setEnabled(!url_.isEmpty());
}

void BrowseUrlAction::run()
{
    openInBrowser(url_);
}

void openInBrowser(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

MenuItem::MenuItem(QObject* parent, const QString& caption)
    : QAction(caption, parent)
{
    connect(this, &QAction::triggered, this, [this] { Application::guard([this] { Click(); }); });
}

void MenuItem::setAction(Action* action)
{
    action_ = action;
    setText(action->text());
    setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, this, &QAction::setEnabled);
}

void MenuItem::Click()
{
    if (!isEnabled())
        return;
    if (action_)
        action_->Execute();
    else if (OnClick)
        OnClick();
}

} // namespace platform
