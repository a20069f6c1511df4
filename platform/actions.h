#pragma once

#include <QAction>
#include <QString>

#include <functional>

namespace platform {

// A plain action: a caption its clients show; it does nothing of its own.
class Action : public QAction {
    Q_OBJECT
public:
    explicit Action(QObject* parent, const QString& caption = {});

    // Brings the action's state up to date, then runs it if it is enabled.
    void execute();

protected:
    virtual void updateState() {}
    virtual void run() {}
};

// The standard exit action: closes the application's main window.
class FileExitAction : public Action {
    Q_OBJECT
public:
    using Action::Action;

protected:
    void run() override;
};

// The standard open-address action: hands its address to the user's default
// web browser. It is enabled exactly while its address is not empty.
class BrowseUrlAction : public Action {
    Q_OBJECT
public:
    using Action::Action;
    void setUrl(const QString& url);
    QString url() const { return url_; }

protected:
    void updateState() override;
    void run() override;

private:
    QString url_;
};

// Hands an address to the user's default web browser without waiting for it
// and without reporting a result. A bare host name is taken as a web address,
// as the system shell takes it.
void openInBrowser(const QString& address);

// The menu items of a form description are plain actions; these bind what
// choosing one runs: its action, where one is bound, else its handler.
// Choosing it runs that through Application::guard.
void setOnClick(QAction* item, std::function<void()> handler);
// The item takes the action's caption and enabled state.
void setAction(QAction* item, Action* action);
// Click on a menu item from code: runs what choosing it runs, while the item
// is enabled, and lets a handler's error reach the caller.
void Click(QAction* item);

} // namespace platform
