#include "application.h"
#include "startup.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setTitle(QString::fromLatin1(sprache::ApplicationTitle));
    return app.run(sprache::createForms);
}
