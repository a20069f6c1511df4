/*
 * Creates the windows through the application object, which must therefore exist before
 * createForms runs.
 */
#include "startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "application.h"

namespace zelvora {

void createForms()
{
    auto* app = platform::Application::instance();
    app->createForm(Form1);
    app->createForm(Form2);
    app->createForm(Form3);
    app->createForm(Form4);
}

} // namespace zelvora
