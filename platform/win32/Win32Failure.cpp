#include "Win32Failure.h"

#include "Win32Text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

void StartupFailure(const std::string& program, const std::string& what) {
    const DWORD error = GetLastError();
    const std::string text = what + " (system error " + std::to_string(error) + ")";
    std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
    MessageBoxW(nullptr, Utf16(text).c_str(), Utf16(program).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
    std::exit(1);
}
