/*
 * Creates Form1 through Application::instance(), so the Application must exist first.
 */
#include "startup.h"

#include "Unit1.h"
#include "application.h"

namespace sprache {

void createForms()
{
    platform::Application::instance()->createForm(Form1);
}

} // namespace sprache
