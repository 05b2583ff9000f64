/*
 * Turns 32-bit integers into text and back, and gets the message out of an error. StrToInt narrows
 * a view of the text past spaces, sign and prefix, then builds the number digit by digit through
 * HexDigit. The text itself stays untouched, so that ConvertError can quote it whole.
 */
#include "SysUtils.h"

#include <string_view>

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

namespace {

// Concatenated rather than formatted, so a "%" in the text stays a character.
[[noreturn]] void ConvertError(const std::string& text) {
    constexpr std::string_view Rest = "' is not a valid integer value";
    std::string message; // in one piece: the text may be megabytes
    message.reserve(text.size() + 1 + Rest.size());
    message.append("'").append(text).append(Rest);
    throw EConvertError(std::move(message));
}

} // namespace

std::string_view MessageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return error.what();
}

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}

std::int32_t StrToInt(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);

    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    bool hex = false;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        rest.remove_prefix(2);
    }
    // Catches empty text, spaces alone, and a sign or prefix with no digits, such as "-" or "0x".
    if (rest.empty()) ConvertError(text);

    const int base = hex ? 16 : 10;
    // The negative limit is one larger: "-2147483648" passes, "2147483648" does not.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        const int digit = HexDigit(c);
        // HexDigit takes letters too, so the base turns away "1A" without a prefix.
        if (digit < 0 || digit >= base) ConvertError(text);
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        // Checked after each digit, so the 64-bit product cannot overflow however long the text
        // is.
        if (magnitude > limit) ConvertError(text);
    }

    // Hexadecimal keeps all 32 bits (two's complement); the sign then negates
    // with 32-bit wrap-around, so "-$80000000" stays the smallest integer.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Unsigned subtraction wraps by definition: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}
