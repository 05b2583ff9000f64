#pragma once

#include <string>

// Reports a failure to start where the user sees it, and on standard error,
// with the system's last error, under the program's name; then ends the
// process.
[[noreturn]] void StartupFailure(const std::string& program, const std::string& what);
