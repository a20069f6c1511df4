#pragma once

#include <QAction>
#include <QString>

#include <functional>

namespace platform {

// The actions of a form description are plain QActions; a standard action's
// behaviour is attached to one and held by it. Executing an action brings its
// state up to date, then runs it if it is enabled; a plain action, with no
// behaviour attached, does nothing of its own.
void execute(QAction* action);

// Makes `action` the standard exit action: it closes the application's main
// window.
void makeFileExit(QAction* action);

// Makes `action` the standard open-address action: it hands its address to
// the user's default web browser, and is enabled exactly while its address is
// not empty.
void makeBrowseUrl(QAction* action, const QString& url);
// Changes the address of an open-address action.
void setUrl(QAction* action, const QString& url);

// Hands an address to the user's default web browser without waiting for it
// and without reporting a result. A bare host name is taken as a web address,
// as the system shell takes it.
void openInBrowser(const QString& address);

// The menu items of a form description are plain actions too; these bind what
// choosing one runs: its action, where one is bound, else its handler.
// Choosing it runs that through Application::guard.
void setOnClick(QAction* item, std::function<void()> handler);
// The item takes the action's caption and enabled state.
void setAction(QAction* item, QAction* action);
// Click on a menu item from code: runs what choosing it runs, while the item
// is enabled, and lets a handler's error reach the caller.
void Click(QAction* item);

} // namespace platform
