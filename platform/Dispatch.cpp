#include "Dispatch.h"

#include "LayerTexts.h"
#include "SysUtils.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {
// Not printf: its formatting, floating point included, would be linked into
// every program for these few lines (5 KB of the web page).
void WriteLine(const char* text) {
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

std::function<void(const std::exception&)>& ErrorDisplay() {
    static std::function<void(const std::exception&)> display;
    return display;
}

void Show(const std::exception& error) {
    if (ErrorDisplay())
        ErrorDisplay()(error);
    else
        WriteLine(std::string(MessageOf(error)).c_str());
}
} // namespace

void SetErrorDisplay(std::function<void(const std::exception&)> display) {
    ErrorDisplay() = std::move(display);
}

void ShowDispatchedError(std::exception_ptr error) noexcept {
    // Showing may fail in turn (no memory for the box): that error is
    // written out, and the loop still goes on. An error that is not C++'s
    // (a browser's script error caught by WebAssembly) comes as none.
    try {
        try {
            if (!error) throw std::runtime_error(LayerTexts::UnknownError);
            std::rethrow_exception(error);
        } catch (const std::exception& known) {
            Show(known);
        } catch (...) {
            Show(std::runtime_error(LayerTexts::UnknownError));
        }
    } catch (const std::exception& failed) {
        WriteLine(failed.what());
    } catch (...) {
        WriteLine("Unknown error");
    }
}
