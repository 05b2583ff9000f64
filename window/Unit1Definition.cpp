// The main window as designed: data only, read by TForm::Load.
#include "Unit1.h"

// The extern declaration in Unit1.h gives this constant external linkage; without that include a
// namespace-scope const would stay private to this file. Designated initializers must follow the
// member order of the struct. Each label names the edit it belongs to and sits 8 pixels below that
// edit's top, as with Label7 at 120 and Edit7 at 112. Rows are 48 apart, from 64 down to 352, and
// the last ends at 352 + 21 = 373, within the height of 476. Label6 ends at 280 + 160 = 440,
// exactly where Edit6 starts, so a wider caption would overlap it.
const TFormDef Form1Definition = {
    .Name = "Form1",
    .ClassName = "TForm1",
    .Left = 200,
    .Top = 106,
    .Width = 530,
    .Height = 476,
    .Caption = "Form1",
    .FontName = "MS Sans Serif",
    .FontHeight = -11,
    .PixelsPerInch = 96,
    .TextHeight = 13,
    .OnCreate = "FormCreate",
    .Labels =
        {
            // Name     Left Top Width Height Caption, FocusControl
            {"Label1", 16, 72, 49, 13, "osszegzes", "edit1"},
            {"Label2", 16, 24, 63, 13, "keresett elem", "Edit2"},
            {"Label3", 152, 24, 75, 13, "van illyen elem?", "Edit3"},
            {"Label4", 160, 72, 44, 13, "max elem", "Edit4"},
            {"Label5", 296, 24, 99, 13, "hany ilyen elem van?", "Edit5"},
            {"Label6", 280, 72, 160, 13, "hanyadik ez az elem a sorozatban", "Edit6"},
            // Below the designed rows: the commands of the other menu entries.
            {"Label7", 160, 120, 44, 13, "min elem", "Edit7"},
            {"Label8", 280, 120, 151, 13, "hanyadik a rendezett sorozatban", "Edit8"},
            {"Label9", 16, 168, 83, 13, "rendezett sorozat", "Edit9"},
            {"Label10", 16, 216, 68, 13, "masik sorozat", "Edit10"},
            {"Label11", 16, 264, 21, 13, "unio", "Edit11"},
            {"Label12", 16, 312, 38, 13, "metszet", "Edit12"},
            {"Label13", 16, 360, 65, 13, "osszefuttatas", "Edit13"},
        },
    .Edits =
        {
            // Name    Left Top Width Height TabOrder
            {"edit1", 72, 64, 65, 21, 0},
            {"Edit2", 80, 16, 57, 21, 1},
            {"Edit3", 232, 16, 57, 21, 2},
            {"Edit4", 208, 64, 57, 21, 3},
            {"Edit5", 400, 16, 49, 21, 4},
            {"Edit6", 440, 64, 41, 21, 5},
            {"Edit7", 208, 112, 57, 21, 6},
            {"Edit8", 440, 112, 41, 21, 7},
            {"Edit9", 112, 160, 369, 21, 8},
            {"Edit10", 112, 208, 369, 21, 9},
            {"Edit11", 112, 256, 369, 21, 10},
            {"Edit12", 112, 304, 369, 21, 11},
            {"Edit13", 112, 352, 369, 21, 12},
        },
    .Menu =
        {
            "MainMenu1",
            {
                {"egytomb1",
                 "egy tomb",
                 "",
                 {
                     {"osszegzes1", "osszegzes", "osszegzes1Click", {}},
                     {"eldontes1", "eldontes", "eldontes1Click", {}},
                     {"maxelem1", "max elem", "maxelem1Click", {}},
                     {"minelem1", "min elem", "minelem1Click", {}},
                     {"lineariskereses1", "linearis kereses", "lineariskereses1Click", {}},
                     {"logaritmikus", "logaritmikus kereses", "logaritmikusClick", {}},
                     {"megszamlalas1", "megszamlalas", "megszamlalas1Click", {}},
                 }},
                {"tobbtomb1",
                 "tobb tomb",
                 "",
                 {
                     {"unio1", "unio", "unio1Click", {}},
                     {"metszet1", "metszet", "metszet1Click", {}},
                     {"osszefuttatas1", "osszefuttatas", "osszefuttatas1Click", {}},
                 }},
                {"rendezes1", "rendezes", "", {{"buborek1", "buborek", "buborek1Click", {}}}},
            },
        },
};
