#include "Application.h"
#include "Unit1.h"

int main() {
    TApplication application;
    Application->Initialize();
    // Task switchers match the window to its desktop entry by this name.
    Application->SetDesktopFileName(TETELEK_ID);
    Application->CreateForm(Form1);
    return Application->Run();
}
