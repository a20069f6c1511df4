/*
 * Titles and identifies the application, then hands run the createForms callback that makes the
 * window.
 */
#include "application.h"
#include "startup.h"
#include "version.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QString::fromLatin1(sprache::ApplicationTitle));
    app.identify(QStringLiteral(ZELVORA_APP_ID ".Sprache"));
    return app.run(sprache::createForms);
}
