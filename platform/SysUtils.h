#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Errors that reach the application's error display: the message is all the
// user sees.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    // The whole message, even where it holds a NUL that what() would stop at.
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The message of any error, whole where it is one of ours.
std::string_view MessageOf(const std::exception& error); // as long as the error lives

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Decimal digits, "-" for a negative value, no grouping or blanks.
std::string IntToStr(std::int32_t value);

// Accepts leading spaces, one sign, then a decimal number within 32 bits or a
// hexadecimal one after "$", "x", "X", "0x" or "0X" of at most 32 significant
// bits (the top bit gives the negative value). Anything else, including a
// trailing space, raises EConvertError quoting the whole text.
std::int32_t StrToInt(const std::string& text);

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigit(char c);
