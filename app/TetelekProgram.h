#pragma once

#include "Application.h"

// Who the program is, for main() and for the tests and benchmarks that
// start its window as main() does. TETELEK_ID comes from the build
// (app/CMakeLists.txt), which names the desktop files after it too.
inline const TProgramIdentity TetelekProgram{
    .Name = "tetelek", .WindowClass = "Tetelek", .DesktopFileName = TETELEK_ID};
