#include "actions.h"

#include "application.h"
#include "handlers.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace platform {

Action::Action(QObject* parent, const QString& caption)
    : QAction(caption, parent)
{
}

void Action::execute()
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

namespace {

// What choosing a menu item runs; held by the item as a child.
class ItemBinding : public QObject {
public:
    explicit ItemBinding(QAction* item)
        : QObject(item), item_(item)
    {
        bindEvent(item, &QAction::triggered, this, &ItemBinding::Click);
    }

    static ItemBinding* of(QAction* item)
    {
        for (QObject* child : item->children()) {
            if (auto* binding = dynamic_cast<ItemBinding*>(child))
                return binding;
        }
        return new ItemBinding(item);
    }

    void Click()
    {
        if (!item_->isEnabled())
            return;
        if (action)
            action->execute();
        else if (onClick)
            onClick();
    }

    std::function<void()> onClick;
    Action* action = nullptr;

private:
    QAction* item_;
};

} // namespace

void setOnClick(QAction* item, std::function<void()> handler)
{
    ItemBinding::of(item)->onClick = std::move(handler);
}

void setAction(QAction* item, Action* action)
{
    ItemBinding::of(item)->action = action;
    item->setText(action->text());
    item->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
}

void Click(QAction* item)
{
    ItemBinding::of(item)->Click();
}

} // namespace platform
