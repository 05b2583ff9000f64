#pragma once

#include <cstddef>
#include <string>
#include <vector>

// For each caption, the index of its accelerator character, or npos when it
// gets none. In order, each caption takes its first digit or letter A-Z
// (compared without case) that no earlier caption has taken.
std::vector<std::size_t> AssignAccelerators(const std::vector<std::string>& captions);

// The caption as menus take it: "&" before the accelerator, a literal "&"
// doubled.
std::string MnemonicText(const std::string& caption, std::size_t accelerator);
