/*
 * Declares the window class, its single global instance pointer and the constant definition that
 * describes the window. The definition refers to components and handlers by name in strings, and
 * those strings match the member names below. A menu click is thus tied by name to one method of
 * the class, and the handlers share the one sequence held in the form.
 */
#pragma once

#include "Forms.h"
#include "Sorozat.h"

class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;

// The main window: the sequence and the eleven commands of the menu.
// Its components come from the window definition (Unit1Definition.cpp).
class TForm1 : public TForm {
public:
    TForm1();

    // Null until the window is built, so nothing may dereference these pointers before then. The
    // definition spells the same names as strings, case included (edit1 but Edit2), and the
    // compiler cannot notice a mismatch after a rename.
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* egytomb1 = nullptr;
    TMenuItem* osszegzes1 = nullptr;
    TMenuItem* eldontes1 = nullptr;
    TMenuItem* maxelem1 = nullptr;
    TMenuItem* minelem1 = nullptr;
    TMenuItem* tobbtomb1 = nullptr;
    TMenuItem* unio1 = nullptr;
    TMenuItem* metszet1 = nullptr;
    TMenuItem* osszefuttatas1 = nullptr;
    TMenuItem* rendezes1 = nullptr;
    TMenuItem* buborek1 = nullptr;
    TMenuItem* lineariskereses1 = nullptr;
    TMenuItem* logaritmikus = nullptr;
    TEdit* edit1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit2 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit3 = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* Edit4 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* Edit5 = nullptr;
    TMenuItem* megszamlalas1 = nullptr;
    TLabel* Label6 = nullptr;
    TEdit* Edit6 = nullptr;
    TLabel* Label7 = nullptr;
    TEdit* Edit7 = nullptr;
    TLabel* Label8 = nullptr;
    TEdit* Edit8 = nullptr;
    TLabel* Label9 = nullptr;
    TEdit* Edit9 = nullptr;
    TLabel* Label10 = nullptr;
    TEdit* Edit10 = nullptr;
    TLabel* Label11 = nullptr;
    TEdit* Edit11 = nullptr;
    TLabel* Label12 = nullptr;
    TEdit* Edit12 = nullptr;
    TLabel* Label13 = nullptr;
    TEdit* Edit13 = nullptr;

    // Held by value, so it is constructed before the constructor body runs and lives exactly as
    // long as the form. This needs the complete type, hence the include of Sorozat.h, while the
    // pointer members manage with forward declarations.
    TSorozat sorozat;

    void FormCreate(TObject* Sender);
    void osszegzes1Click(TObject* Sender);
    void eldontes1Click(TObject* Sender);
    void maxelem1Click(TObject* Sender);
    void megszamlalas1Click(TObject* Sender);
    void lineariskereses1Click(TObject* Sender);
    void minelem1Click(TObject* Sender);
    void logaritmikusClick(TObject* Sender);
    void buborek1Click(TObject* Sender);
    void unio1Click(TObject* Sender);
    void metszet1Click(TObject* Sender);
    void osszefuttatas1Click(TObject* Sender);

private:
    TBindings Bindings();
};

extern TForm1* Form1;

// The window's definition: every value the window is built from.
extern const TFormDef Form1Definition;
