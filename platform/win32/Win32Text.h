#pragma once

#include <windows.h>

#include <string>

// The layer's strings are UTF-8; the system's are UTF-16. Invalid input
// becomes U+FFFD rather than failing.
std::wstring Utf16(const std::string& text);
std::string Utf8(const std::wstring& text);

// The whole text of a window or control.
std::wstring WindowText(HWND hwnd);
