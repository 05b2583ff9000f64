#include "Unit1.h"

#include "Random.h"
#include "StdCtrls.h"
#include "SysUtils.h"

TForm1* Form1 = nullptr;

namespace {
// The run-time library's generator, shared like the original's global one.
TRandom& Generator() {
    static TRandom generator;
    return generator;
}
} // namespace

TForm1::TForm1() {
    Load(Form1Definition, Bindings());
}

void TForm1::FormCreate(TObject*) {
    sorozat.Feltoltes(Generator());
}

void TForm1::osszegzes1Click(TObject*) {
    edit1->SetText(IntToStr(sorozat.Osszegzes()));
}

void TForm1::eldontes1Click(TObject*) {
    const bool van = sorozat.Eldontes(StrToInt(Edit2->Text()));
    Edit3->SetText(van ? "vanik ilyen elem" : "nincs ilyen elem");
}

void TForm1::maxelem1Click(TObject*) {
    Edit4->SetText(IntToStr(sorozat.MaxElem()));
}

void TForm1::megszamlalas1Click(TObject*) {
    Edit5->SetText(IntToStr(sorozat.Megszamlalas(StrToInt(Edit2->Text()))));
}

// "0" when nothing matches: a position left from an earlier search would
// otherwise stand as the answer to the new value.
void TForm1::lineariskereses1Click(TObject*) {
    Edit6->SetText(IntToStr(sorozat.LinearisKereses(StrToInt(Edit2->Text()))));
}

TBindings TForm1::Bindings() {
    auto handler = [this](void (TForm1::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };
    return {
        .Components =
            {
                {"MainMenu1", &MainMenu1},
                {"egytomb1", &egytomb1},
                {"osszegzes1", &osszegzes1},
                {"eldontes1", &eldontes1},
                {"maxelem1", &maxelem1},
                {"minelem1", &minelem1},
                {"tobbtomb1", &tobbtomb1},
                {"unio1", &unio1},
                {"metszet1", &metszet1},
                {"osszefuttatas1", &osszefuttatas1},
                {"rendezes1", &rendezes1},
                {"buborek1", &buborek1},
                {"lineariskereses1", &lineariskereses1},
                {"logaritmikus", &logaritmikus},
                {"edit1", &edit1},
                {"Label1", &Label1},
                {"Label2", &Label2},
                {"Edit2", &Edit2},
                {"Label3", &Label3},
                {"Edit3", &Edit3},
                {"Label4", &Label4},
                {"Edit4", &Edit4},
                {"Label5", &Label5},
                {"Edit5", &Edit5},
                {"megszamlalas1", &megszamlalas1},
                {"Label6", &Label6},
                {"Edit6", &Edit6},
            },
        .Events =
            {
                {"FormCreate", handler(&TForm1::FormCreate)},
                {"osszegzes1Click", handler(&TForm1::osszegzes1Click)},
                {"eldontes1Click", handler(&TForm1::eldontes1Click)},
                {"maxelem1Click", handler(&TForm1::maxelem1Click)},
                {"megszamlalas1Click", handler(&TForm1::megszamlalas1Click)},
                {"lineariskereses1Click", handler(&TForm1::lineariskereses1Click)},
            },
    };
}
