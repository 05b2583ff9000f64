#include "Forms.h"
#include "Unit1.h"

int main() {
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
