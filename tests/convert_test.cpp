/*
 * Checks the conversions between text and 32-bit integers, on a table of named inputs and against
 * a second implementation on random strings. The table feeds StrToIntCases, which either compares
 * the number or hands the text to ExpectConvertError to check the exception and its message.
 * Oracle reads the same syntax by other means, so a mistake in StrToInt is unlikely to be repeated
 * there. A change to the accepted syntax has to be made in the table and in Oracle alike, or the
 * two tests disagree.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <regex>

namespace {

// Passes when StrToInt throws EConvertError quoting the input unchanged. A normal return is
// recorded as a failure, and an exception of another type leaves the function and fails the
// calling test.
void ExpectConvertError(const std::string& text) {
    try {
        StrToInt(text);
        ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

struct ConvertCase {
    const char* name;
    // A std::string, since a C string would end at the first zero byte: the EmbeddedNul row has to
    // arrive as three bytes, 5, NUL and 5.
    std::string text;
    std::optional<std::int32_t> value; // nullopt: the conversion fails
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class StrToIntCases : public testing::TestWithParam<ConvertCase> {};

TEST_P(StrToIntCases, ConvertOrFailWithTheWholeText) {
    const ConvertCase& c = GetParam();
    if (c.value)
        EXPECT_EQ(StrToInt(c.text), *c.value);
    else
        ExpectConvertError(c.text);
}

// Written as a subtraction because 2147483648 does not fit an int, so negating it directly would
// give a wider type.
constexpr std::int32_t IntMin = -2147483647 - 1;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Syntax, StrToIntCases, testing::Values(
    ConvertCase{"Plain",               "5",            5},
    ConvertCase{"LeadingSpaces",       "  5",          5},
    ConvertCase{"TrailingSpace",       "5 ",           std::nullopt},
    ConvertCase{"LeadingTab",          "\t5",          std::nullopt},
    ConvertCase{"SpaceAfterSign",      "- 5",          std::nullopt},
    ConvertCase{"MinusZero",           "-0",           0},
    ConvertCase{"PlusSeven",           "+7",           7},
    ConvertCase{"TwoSigns",            "+-7",          std::nullopt},
    ConvertCase{"LeadingZeros",        "000000000000042", 42},
    ConvertCase{"IntMax",              "2147483647",   2147483647},
    ConvertCase{"IntMaxPlusOne",       "2147483648",   std::nullopt},
    ConvertCase{"IntMin",              "-2147483648",  IntMin},
    ConvertCase{"IntMinMinusOne",      "-2147483649",  std::nullopt},
    ConvertCase{"HugeDecimal",         "99999999999999999999999999", std::nullopt},
    ConvertCase{"DollarHex",           "$A",           10},
    ConvertCase{"ZeroXHex",            "0x0a",         10},
    ConvertCase{"UpperZeroXHex",       "0XfF",         255},
    ConvertCase{"BareXHex",            "x10",          16},
    ConvertCase{"BareUpperXHex",       "X10",          16},
    ConvertCase{"NegativeHex",         "-$A",          -10},
    ConvertCase{"HexAllBits",          "$FFFFFFFF",    -1},
    ConvertCase{"HexTopBit",           "$80000000",    IntMin},
    ConvertCase{"MinusHexTopBit",      "-$80000000",   IntMin},
    ConvertCase{"MinusHexAllBits",     "-$FFFFFFFF",   1},
    ConvertCase{"HexLeadingZeros",     "$000000000FFFFFFFF", -1},
    ConvertCase{"HexThirtyThreeBits",  "$100000000",   std::nullopt},
    ConvertCase{"HexDigitInDecimal",   "1A",           std::nullopt},
    ConvertCase{"DollarAlone",         "$",            std::nullopt},
    ConvertCase{"ZeroXAlone",          "0x",           std::nullopt},
    ConvertCase{"XAlone",              "x",            std::nullopt},
    ConvertCase{"SignedPrefixAlone",   "-0x",          std::nullopt},
    ConvertCase{"DoublePrefix",        "$0x1",         std::nullopt},
    ConvertCase{"MinusAlone",          "-",            std::nullopt},
    ConvertCase{"PlusAlone",           "+",            std::nullopt},
    ConvertCase{"Empty",               "",             std::nullopt},
    ConvertCase{"SpacesOnly",          "   ",          std::nullopt},
    ConvertCase{"FormatDirectives",    "%s%n",         std::nullopt},
    ConvertCase{"Exponent",            "1e3",          std::nullopt},
    ConvertCase{"DecimalPoint",        "1.0",          std::nullopt},
    ConvertCase{"NonAscii",            "\xc3\xa9" "5", std::nullopt},
    ConvertCase{"EmbeddedNul",         std::string("5\0" "5", 3), std::nullopt},
    ConvertCase{"HexGarbageAfter",     "$Ag",          std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(90), "90");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(IntToStr(IntMin), "-2147483648");
}

TEST(EConvertError, QuotesLongTextWhole) {
    ExpectConvertError(std::string(1 << 20, '7'));
    // Percent signs would be altered or misread if the text were used as a format string on its
    // way into the message.
    ExpectConvertError(std::string(70000, '%'));
}

// An independent reading of the syntax, by regular expressions and 64-bit
// arithmetic, to compare against on random strings.
std::optional<std::int32_t> Oracle(const std::string& text) {
    static const std::regex dec(R"(^ *([+-]?)([0-9]+)$)");
    static const std::regex hex(R"(^ *([+-]?)(\$|0[xX]|[xX])([0-9A-Fa-f]+)$)");
    std::smatch m;
    if (std::regex_match(text, m, dec)) {
        const std::string digits = m[2].str();
        const auto first = digits.find_first_not_of('0');
        // More than ten significant digits are out of range in any case, and returning here keeps
        // stoll from throwing on a long run. "000000000000042" has 13 leading zeros, so two digits
        // count and it goes on.
        if (first != std::string::npos && digits.size() - first > 10) return std::nullopt;
        long long v = first == std::string::npos ? 0 : std::stoll(digits.substr(first));
        // The sign is applied before the range check: 2147483648 is refused, but with a minus it
        // becomes IntMin and is accepted.
        if (m[1] == "-") v = -v;
        if (v < IntMin || v > 2147483647) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (std::regex_match(text, m, hex)) {
        const std::string digits = m[3].str();
        const auto first = digits.find_first_not_of('0');
        if (first != std::string::npos && digits.size() - first > 8) return std::nullopt;
        unsigned long long v =
            first == std::string::npos ? 0 : std::stoull(digits.substr(first), nullptr, 16);
        // Eight hex digits are a 32-bit pattern read as two's complement: $FFFFFFFF is 4294967295,
        // and less 4294967296 that gives -1.
        std::int64_t signedValue = v >= 0x80000000ull ? static_cast<std::int64_t>(v) - 0x100000000ll
                                                      : static_cast<std::int64_t>(v);
        // IntMin has no positive counterpart in 32 bits, so a minus leaves it as it is; -$FFFFFFFF
        // negates -1 to 1.
        if (m[1] == "-") signedValue = signedValue == IntMin ? IntMin : -signedValue;
        return static_cast<std::int32_t>(signedValue);
    }
    return std::nullopt;
}

TEST(StrToInt, AgreesWithAnIndependentOracleOnRandomStrings) {
    // Zero stands here five times among 29 characters, so leading zeros and 0x prefixes come up
    // more often.
    const std::string alphabet = "0123456789aAfFgx X$+-0000 .%\t";
    // The fixed seed repeats the same strings on every run, so a failure can be reproduced.
    std::mt19937 random(20261215);
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 13);
        for (int k = 0; k < length; ++k)
            text += alphabet[random() % alphabet.size()];
        const auto expected = Oracle(text);
        if (expected) {
            ASSERT_EQ(StrToInt(text), *expected) << "'" << text << "'";
        } else {
            ASSERT_THROW(StrToInt(text), EConvertError) << "'" << text << "'";
        }
    }
}

} // namespace
