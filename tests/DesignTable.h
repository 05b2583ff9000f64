/*
 * Parses a tab-separated table into plain structs and hands out one read-only copy of the result.
 * The first field of a row picks its kind, and rows are appended in file order, which is how the
 * boxes keep their tab order. An entry row goes into a bar already read, so the bar's row must
 * come first. A row of unknown kind or with the wrong number of fields throws, so no test runs
 * against half a design.
 */
#pragma once

// The main window as designed, read from design.tsv: the one description of
// places, captions, menu letters and result boxes that the tests of every
// back end share. design_test.cpp holds it to the program's definition.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct TDesignedWindow {
    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0; // outer frame
    std::string Caption;
};

struct TDesignedLabel {
    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Caption;
    std::string Box; // the box it names
};

struct TDesignedBox {
    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TDesignedEntry {
    std::string Name;
    std::string Caption;
    char Letter = 0;       // upper case
    std::string ResultBox; // the box its command writes
};

struct TDesignedBar {
    std::string Name;
    std::string Caption;
    char Letter = 0;
    std::vector<TDesignedEntry> Entries;
};

struct TDesign {
    TDesignedWindow Window;
    std::vector<TDesignedLabel> Labels;
    std::vector<TDesignedBox> Boxes; // in tab order
    std::vector<TDesignedBar> Bars;

    // Searches the bars in order and returns the first match; the reference points into this
    // design and lasts as long as it does. An unknown name throws, so a misspelt one fails at the
    // lookup.
    const TDesignedEntry& Entry(const std::string& name) const {
        for (const TDesignedBar& bar : Bars)
            for (const TDesignedEntry& entry : bar.Entries)
                if (entry.Name == name) return entry;
        throw std::out_of_range("no menu entry " + name + " in the design");
    }
};

namespace design_table_detail {

// Empty fields between tabs are kept, but a tab at the very end adds none: "a", tab, tab, "b"
// gives three fields, while "a", tab gives one.
inline std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

inline TDesign Read(const char* path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    TDesign design;
    // Counts blank and comment lines too, so the number in an error is the line's number in the
    // file.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> f = Fields(line);
        const std::string& kind = f.front();
        // Runs before a branch indexes `f`, since operator[] checks no bounds. The count includes
        // the kind itself: a box is kind, name and four numbers, so 6.
        auto wants = [&](std::size_t count) {
            if (f.size() != count)
                throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": a " +
                                         kind + " row of " + std::to_string(f.size()) +
                                         " fields, not " + std::to_string(count));
        };
        // Length is in bytes, so a letter outside ASCII, two or more bytes in UTF-8, is refused.
        auto letter = [&](const std::string& text) {
            if (text.size() != 1)
                throw std::runtime_error(std::string(path) + ":" + std::to_string(number) +
                                         ": a letter of " + std::to_string(text.size()) +
                                         " characters");
            return text.front();
        };
        if (kind == "window") {
            wants(7);
            design.Window = {
                f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), f[6]};
        } else if (kind == "label") {
            wants(8);
            design.Labels.push_back({f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]),
                                     std::stoi(f[5]), f[6], f[7]});
        } else if (kind == "box") {
            wants(6);
            design.Boxes.push_back(
                {f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])});
        } else if (kind == "bar") {
            wants(4);
            design.Bars.push_back({f[1], f[2], letter(f[3]), {}});
        } else if (kind == "entry") {
            wants(6);
            // Points into `design.Bars`, which a later bar row may reallocate, so it is looked up
            // afresh for each entry row.
            TDesignedBar* bar = nullptr;
            for (TDesignedBar& each : design.Bars)
                if (each.Name == f[1]) bar = &each;
            if (!bar)
                throw std::runtime_error(std::string(path) + ":" + std::to_string(number) +
                                         ": an entry of " + f[1] + ", no bar entry before it");
            bar->Entries.push_back({f[2], f[3], letter(f[4]), f[5]});
        } else {
            throw std::runtime_error(std::string(path) + ":" + std::to_string(number) +
                                     ": a row of kind " + kind);
        }
    }
    return design;
}

} // namespace design_table_detail

// Read once; TETELEK_DESIGN_TABLE is the table's path (tests/CMakeLists.txt).
inline const TDesign& Design() {
    // Initialised on the first call; if Read throws, the next call tries again.
    static const TDesign design = design_table_detail::Read(TETELEK_DESIGN_TABLE);
    return design;
}
