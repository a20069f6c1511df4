/*
 * Attaches behaviour to plain QActions through helper objects parented to them, which are deleted
 * with their action. execute() runs the Behaviour of a standard action; an ItemBinding decides
 * what a menu item runs, either such an action or a handler. A click thus goes from the item to
 * its binding, and from there to execute() or the handler.
 */
#include "actions.h"

#include "application.h"
#include "attached.h"
#include "handlers.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace platform {

namespace {

// The behaviour of a standard action, held by its action.
class Behaviour : public QObject {
public:
    explicit Behaviour(QAction* action)
        : QObject(action),
          action_(action)
    {}
    virtual void updateState() {}
    virtual void run() = 0;

protected:
    QAction* action_;
};

class FileExit : public Behaviour {
public:
    using Behaviour::Behaviour;
    void run() override
    {
        // Without an application or a main form this does nothing. close() asks the window, which
        // may refuse.
        if (auto* app = Application::instance(); app && app->mainForm())
            app->mainForm()->close();
    }
};

class BrowseUrl : public Behaviour {
public:
    using Behaviour::Behaviour;
    void setUrl(const QString& url)
    {
        url_ = url;
        updateState();
    }
    void updateState() override { action_->setEnabled(!url_.isEmpty()); }
    void run() override { openInBrowser(url_); }

private:
    QString url_;
};

// What choosing a menu item runs; held by the item.
class ItemBinding : public QObject {
public:
    explicit ItemBinding(QAction* item)
        : QObject(item),
          item_(item)
    {
        bindEvent(item, &QAction::triggered, this, &ItemBinding::Click);
    }

    static ItemBinding* of(QAction* item)
    {
        // One binding serves both setOnClick() and setAction(), so an item can hold a handler and
        // an action at once; Click() then prefers the action.
        if (auto* binding = attached<ItemBinding>(item))
            return binding;
        return new ItemBinding(item);
    }

    void Click()
    {
        if (!item_->isEnabled())
            return;
        if (action)
            execute(action);
        else if (onClick)
            onClick();
    }

    std::function<void()> onClick;
    QAction* action = nullptr;

private:
    QAction* item_;
};

} // namespace

void execute(QAction* action)
{
    Behaviour* behaviour = attached<Behaviour>(action);
    if (!behaviour)
        return;
    // Refreshed first, because this may disable the action: a BrowseUrl with an empty address
    // stops at the test below.
    behaviour->updateState();
    if (action->isEnabled())
        behaviour->run();
}

void makeFileExit(QAction* action)
{
    new FileExit(action);
}

void makeBrowseUrl(QAction* action, const QString& url)
{
    (new BrowseUrl(action))->setUrl(url);
}

void setUrl(QAction* action, const QString& url)
{
    if (auto* browse = attached<BrowseUrl>(action))
        browse->setUrl(url);
}

void openInBrowser(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void setOnClick(QAction* item, std::function<void()> handler)
{
    ItemBinding::of(item)->onClick = std::move(handler);
}

void setAction(QAction* item, QAction* action)
{
    ItemBinding::of(item)->action = action;
    // The caption is copied once, and a later change of it does not reach the item; the enabled
    // state follows through the connection.
    item->setText(action->text());
    item->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
}

void Click(QAction* item)
{
    ItemBinding::of(item)->Click();
}

} // namespace platform
