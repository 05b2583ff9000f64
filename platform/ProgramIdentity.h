#pragma once

#include <string>

// Who the program is, as the layer shows it to the system.
struct TProgramIdentity {
    std::string Name;            // the title's source when the file name is unknown
    std::string WindowClass;     // prefix of the system's window classes, where it has them
    std::string DesktopFileName; // the desktop entry its windows belong to, where the desktop asks
};
