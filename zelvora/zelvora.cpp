/*
 * Prepares the browser engine before constructing the application, then hands window creation to
 * run as a callback.
 */
#include "application.h"
#include "startup.h"

int main(int argc, char** argv)
{
    platform::prepareBrowserEngine();
    platform::Application app(argc, argv);
    app.setTitle(QString::fromLatin1(zelvora::ApplicationTitle));
    app.identify(QStringLiteral(ZELVORA_APP_ID));
    return app.run(zelvora::createForms);
}
