/*
 * Creates the application and Form1, then returns the event loop's result.
 */
#include "Application.h"
#include "TetelekProgram.h"
#include "Unit1.h"

int main() {
    TApplication application(TetelekProgram);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
