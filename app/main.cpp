/*
 * Starts the program: the application object sets the global Application, then Form1, the first
 * form created, becomes the main form that Run shows.
 */
#include "Application.h"
#include "Unit1.h"

int main() {
    TApplication application(
        {.Name = "tetelek", .WindowClass = "Tetelek", .DesktopFileName = TETELEK_ID});
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
