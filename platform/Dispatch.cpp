#include "Dispatch.h"

#include "SysUtils.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {
std::function<void(const std::exception&)>& ErrorDisplay() {
    static std::function<void(const std::exception&)> display;
    return display;
}

void Show(const std::exception& error) {
    if (ErrorDisplay())
        ErrorDisplay()(error);
    else
        std::fprintf(stderr, "%s\n", MessageOf(error).c_str());
}
} // namespace

void SetErrorDisplay(std::function<void(const std::exception&)> display) {
    ErrorDisplay() = std::move(display);
}

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Show(error);
    } catch (...) {
        Show(std::runtime_error("Unknown error"));
    }
}
