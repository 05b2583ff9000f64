/*
 * Connects the form's menu commands to the calculations in sorozat. A handler reads its input box
 * if it has one, converts the text, asks sorozat for the answer and writes it as text into a
 * result box of its own. Conversion comes before both the calculation and the write, so a bad
 * value throws while the old result still stands. Bindings gives Load the names under which the
 * form's components and handlers are known.
 */
#include "Unit1.h"

#include "Random.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <algorithm>

// The constructor does not set this, and the handlers work through their own object, so several
// forms can exist side by side.
TForm1* Form1 = nullptr;

namespace {
// The run-time library's generator, shared like the original's global one.
TRandom& Generator() {
    // Built at the first call and kept until the program ends, so each form draws from the same
    // object.
    static TRandom generator;
    return generator;
}

// The other sequence: integers separated by one or more spaces. The first
// value that does not convert is quoted in the error.
std::vector<std::int32_t> ValuesOf(const std::string& text) {
    std::vector<std::int32_t> values;
    // Finds the next character that is not a space, which skips leading, repeated and trailing
    // spaces alike. For "  12 9" k is 2, then 5, then npos. A tab counts as part of a value.
    for (std::size_t k = text.find_first_not_of(' '); k != std::string::npos;
         k = text.find_first_not_of(' ', k)) {
        // After the last value find gives npos, and the minimum turns that into the end of the
        // text.
        const std::size_t end = std::min(text.find(' ', k), text.size());
        values.push_back(StrToInt(text.substr(k, end - k)));
        k = end;
    }
    // Spaces alone are no integer either: the error then quotes the whole text.
    if (values.empty()) StrToInt(text);
    return values;
}

// Joins the values with single spaces and none at either end; an empty list gives an empty text.
// The reserved size is only an estimate, and the string grows if the numbers are longer.
std::string TextOf(const std::vector<std::int32_t>& values) {
    std::string text;
    text.reserve(values.size() * 4);
    for (const std::int32_t value : values) {
        if (!text.empty()) text += ' ';
        text += IntToStr(value);
    }
    return text;
}

template <std::size_t N> std::string TextOf(const std::array<std::int32_t, N>& values) {
    return TextOf(std::vector<std::int32_t>(values.begin(), values.end()));
}
} // namespace

TForm1::TForm1() {
    // Bindings takes the addresses of the members, which exist by the time the constructor's body
    // runs.
    Load(Form1Definition, Bindings());
}

void TForm1::FormCreate(TObject*) {
    sorozat.Feltoltes(Generator());
}

void TForm1::osszegzes1Click(TObject*) {
    edit1->SetText(IntToStr(sorozat.Osszegzes()));
}

void TForm1::eldontes1Click(TObject*) {
    // The conversion throws before Edit3 is touched, so a failed command leaves the earlier answer
    // in place.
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

void TForm1::minelem1Click(TObject*) {
    Edit7->SetText(IntToStr(sorozat.MinElem()));
}

// The position counts in the sorted order, so it differs from the linear search's: with 3 9 0 3 5
// 9 1 3 2 4 the value 3 gives 4, 5 or 6 here and 1 there.
void TForm1::logaritmikusClick(TObject*) {
    Edit8->SetText(IntToStr(sorozat.LogaritmikusKereses(StrToInt(Edit2->Text()))));
}

void TForm1::buborek1Click(TObject*) {
    // Fills rendezett, which the next line shows; tomb keeps its order.
    sorozat.Buborek();
    Edit9->SetText(TextOf(sorozat.rendezett));
}

void TForm1::unio1Click(TObject*) {
    Edit11->SetText(TextOf(sorozat.Unio(ValuesOf(Edit10->Text()))));
}

void TForm1::metszet1Click(TObject*) {
    const auto& common = sorozat.Metszet(ValuesOf(Edit10->Text()));
    // With nothing in common TextOf would give an empty text, so words are written to show that
    // the command ran.
    Edit12->SetText(common.empty() ? "nincs kozos elem" : TextOf(common));
}

void TForm1::osszefuttatas1Click(TObject*) {
    Edit13->SetText(TextOf(sorozat.Osszefuttatas(ValuesOf(Edit10->Text()))));
}

// The result holds the addresses of this form's fields and handlers that capture this, so it is
// valid only while the form lives and stays where it is.
TBindings TForm1::Bindings() {
    // Wraps a member function as a callable that takes just the sender, so that all the handlers
    // fit one table.
    auto handler = [this](void (TForm1::*method)(TObject*)) {
        return [this, method](TObject* sender) { (this->*method)(sender); };
    };
    // The keys are plain strings, and the compiler does not check them against the fields and
    // methods beside them. A new component or handler needs its own entry here. Components has to
    // stay before Events, as designated initializers must follow the order of declaration.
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
                {"Label7", &Label7},
                {"Edit7", &Edit7},
                {"Label8", &Label8},
                {"Edit8", &Edit8},
                {"Label9", &Label9},
                {"Edit9", &Edit9},
                {"Label10", &Label10},
                {"Edit10", &Edit10},
                {"Label11", &Label11},
                {"Edit11", &Edit11},
                {"Label12", &Label12},
                {"Edit12", &Edit12},
                {"Label13", &Label13},
                {"Edit13", &Edit13},
            },
        .Events =
            {
                {"FormCreate", handler(&TForm1::FormCreate)},
                {"osszegzes1Click", handler(&TForm1::osszegzes1Click)},
                {"eldontes1Click", handler(&TForm1::eldontes1Click)},
                {"maxelem1Click", handler(&TForm1::maxelem1Click)},
                {"megszamlalas1Click", handler(&TForm1::megszamlalas1Click)},
                {"lineariskereses1Click", handler(&TForm1::lineariskereses1Click)},
                {"minelem1Click", handler(&TForm1::minelem1Click)},
                {"logaritmikusClick", handler(&TForm1::logaritmikusClick)},
                {"buborek1Click", handler(&TForm1::buborek1Click)},
                {"unio1Click", handler(&TForm1::unio1Click)},
                {"metszet1Click", handler(&TForm1::metszet1Click)},
                {"osszefuttatas1Click", handler(&TForm1::osszefuttatas1Click)},
            },
    };
}
