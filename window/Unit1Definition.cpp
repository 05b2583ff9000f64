// The main window as designed: data only, read by TForm::Load.
#include "Unit1.h"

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
                     {"minelem1", "min elem", "", {}},
                     {"lineariskereses1", "linearis kereses", "lineariskereses1Click", {}},
                     {"logaritmikus", "logaritmikus kereses", "", {}},
                     {"megszamlalas1", "megszamlalas", "megszamlalas1Click", {}},
                 }},
                {"tobbtomb1",
                 "tobb tomb",
                 "",
                 {
                     {"unio1", "unio", "", {}},
                     {"metszet1", "metszet", "", {}},
                     {"osszefuttatas1", "osszefuttatas", "", {}},
                 }},
                {"rendezes1", "rendezes", "", {{"buborek1", "buborek", "", {}}}},
            },
        },
};
