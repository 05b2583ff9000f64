#include "Menus.h"

#include "Dispatch.h"

namespace {
bool IsAcceleratorChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::vector<std::size_t> AssignAccelerators(const std::vector<std::string>& captions) {
    std::string taken;
    std::vector<std::size_t> result;
    for (const auto& caption : captions) {
        std::size_t chosen = std::string::npos;
        for (std::size_t k = 0; k < caption.size(); ++k) {
            const char c = caption[k];
            if (IsAcceleratorChar(c) && taken.find(Fold(c)) == std::string::npos) {
                chosen = k;
                taken += Fold(c);
                break;
            }
        }
        result.push_back(chosen);
    }
    return result;
}

std::string MnemonicText(const std::string& caption, std::size_t accelerator) {
    std::string text;
    for (std::size_t k = 0; k < caption.size(); ++k) {
        if (k == accelerator) text += '&';
        if (caption[k] == '&') text += '&';
        text += caption[k];
    }
    return text;
}

void TMenuItem::Click() {
    if (OnClick) Dispatch([&] { OnClick(this); });
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

TMenuItem* TMainMenu::Add(std::unique_ptr<TMenuItem> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}
