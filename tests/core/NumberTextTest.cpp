// Reading and writing number texts, for German and English separators and for
// regions with non-ASCII grouping.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "FastNumbers.hpp"
#include "NumberText.hpp"

using namespace kolvaron;

namespace {

const NumberFormat German = NumberFormat::German();
const NumberFormat English = NumberFormat::English();
const NumberFormat Swiss{".", "\u2019"};
const NumberFormat French{",", "\u202f"};

struct ReadCase {
    const char* german;   // the text with German separators
    const char* english;  // the same number with English separators
    float value;
};

class ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsInBothRegions) {
    EXPECT_EQ(ReadNumberText(GetParam().german, German), GetParam().value) << GetParam().german;
    EXPECT_EQ(ReadNumberText(GetParam().english, English), GetParam().value) << GetParam().english;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    testing::Values(ReadCase{"12,5", "12.5", 12.5f}, ReadCase{"1.000", "1,000", 1000.0f},
                    ReadCase{"12.5", "12,5", 125.0f},  // the grouping separator is ignored
                    ReadCase{",5", ".5", 0.5f}, ReadCase{"5,", "5.", 5.0f},
                    ReadCase{"1E3", "1E3", 1000.0f}, ReadCase{"1e-3", "1e-3", 0.001f},
                    ReadCase{"  -7  ", "  -7  ", -7.0f}, ReadCase{"+0,25", "+0.25", 0.25f},
                    ReadCase{"1.234.567,5", "1,234,567.5", 1234567.5f},
                    ReadCase{"0,1", "0.1", 0.1f},  // correctly rounded to float
                    ReadCase{"1E-50", "1E-50", 0.0f}, ReadCase{"0E999", "0E999", 0.0f},
                    ReadCase{"3,4028235E38", "3.4028235E38", std::numeric_limits<float>::max()},
                    ReadCase{"1,4E-45", "1.4E-45", std::numeric_limits<float>::denorm_min()}));

TEST(ReadNumberText, NotNumberTexts) {
    for (const char* text :
         {"", " ", "abc", "1,2,3", "1..000", ".5", "1.", "1 000", "--1", "+", "1E", "1E+", "E5",
          "1,5E2,0", "0x10", "12%", "\t1", "1\n", "(1)", "1-", "\xff\xfe",
          // A grouping separator with no digit after it groups nothing.
          "1.,5", "1. ", "1.e1", "1.E1", "1.000.", "1.000.,5"}) {
        EXPECT_THROW(ReadNumberText(text, German), NotANumberText) << text;
        EXPECT_FALSE(ScanNumberText(text, German)) << text;
    }
}

TEST(ReadNumberText, BeyondTheFloatRangeIsAnArithmeticError) {
    for (const char* text : {"1E+39", "-1E+39", "3,5E38", "1E999999999999", "99999999999E30",
                             "1E99999999999999999999999999999"}) {
        EXPECT_TRUE(ScanNumberText(text, German)) << text;
        EXPECT_THROW(ReadNumberText(text, German), ArithmeticError) << text;
    }
}

TEST(ReadNumberText, LongTexts) {
    EXPECT_THROW(ReadNumberText(std::string(10000, '9'), German), ArithmeticError);
    EXPECT_EQ(ReadNumberText(std::string(10000, '0') + "12,5", German), 12.5f);
    EXPECT_EQ(ReadNumberText("1" + std::string(10000, '0') + "E-10000", German), 1.0f);
    EXPECT_EQ(ReadNumberText("0," + std::string(10000, '0') + "1E10001", German), 1.0f);
    EXPECT_THROW(ReadNumberText(std::string("1\0", 2), German), NotANumberText);
    EXPECT_TRUE(std::signbit(ReadNumberText("-0", German)));
}

// The short way of reading stops at seven significant digits: texts with more, wherever the
// later digits stand, are read whole and correctly rounded (the digits from the eighth on
// still count: 10 000 000,5 is not 1 000 000).
TEST(ReadNumberText, EverySignificantDigitPastTheSeventhCounts) {
    const struct {
        const char* text;
        float value;
    } rows[] = {{"10000000,5", 10000000.0f},  // halfway between two floats: the even one
                {"10000001,5", 10000002.0f},  {"12345678,9", 12345679.0f},
                {"1234567,89", 1234567.875f}, {"0,123456789", 0.123456789f},
                {"123456789", 123456792.0f},  {"99999999", 100000000.0f},
                {"1,0000001E7", 10000001.0f}, {"100000005E-1", 10000000.0f},
                {"16777217", 16777216.0f},    {"16777217,000001", 16777218.0f},
                {"1.000.000,01", 1000000.0f}, {"00000000012345678", 12345678.0f}};
    for (const auto& row : rows) {
        EXPECT_EQ(ReadNumberText(row.text, German), row.value) << row.text;
        const auto parts = ScanNumberText(row.text, German);
        ASSERT_TRUE(parts) << row.text;
        if (parts->value) {
            EXPECT_EQ(*parts->value, row.value) << row.text;
        }
    }
}

TEST(ReadNumberText, NonAsciiSeparators) {
    EXPECT_EQ(ReadNumberText("1\u2019234.5", Swiss), 1234.5f);
    EXPECT_EQ(ReadNumberText("1\u202f234,5", French), 1234.5f);
    EXPECT_THROW(ReadNumberText("1\u2019234,5", Swiss), NotANumberText);
    // Half a multi-byte separator is no separator.
    EXPECT_THROW(ReadNumberText("1\xe2\x80"
                                "234",
                                Swiss),
                 NotANumberText);
}

// Grouping separators no keyboard types are read in their ASCII look-alike too, in the regions
// that have them and only there; the region's own separator still reads, and a look-alike is
// bound by the same rule (between two digits, once).
struct TypedGroupingCase {
    const char* region;
    NumberFormat format;
    const char* text;
    std::optional<float> value;  // none: not a number text
};

class TypedGroupingTest : public testing::TestWithParam<TypedGroupingCase> {};

TEST_P(TypedGroupingTest, ReadsTheLookAlike) {
    const TypedGroupingCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(ReadNumberText(c.text, c.format), *c.value);
    } else {
        EXPECT_THROW(ReadNumberText(c.text, c.format), NotANumberText);
    }
}

const NumberFormat Austrian{",", "\u00a0"};
const NumberFormat LeftQuote{".", "\u2018"};

INSTANTIATE_TEST_SUITE_P(
    Regions, TypedGroupingTest,
    testing::Values(TypedGroupingCase{"de_CH", Swiss, "1'000", 1000.0f},
                    TypedGroupingCase{"de_CH", Swiss, "1\u2019000", 1000.0f},
                    TypedGroupingCase{"de_CH", Swiss, "-1'234'567.5", -1234567.5f},
                    TypedGroupingCase{"de_CH", Swiss, "1'000\u2019000", 1000000.0f},
                    TypedGroupingCase{"de_CH", Swiss, "12'345.678E2", 1234567.8f},
                    TypedGroupingCase{"de_CH", Swiss, "1''000", std::nullopt},
                    TypedGroupingCase{"de_CH", Swiss, "'1000", std::nullopt},
                    TypedGroupingCase{"de_CH", Swiss, "1000'", std::nullopt},
                    TypedGroupingCase{"de_CH", Swiss, "1.000'5", std::nullopt},
                    TypedGroupingCase{"de_CH", Swiss, "1 000", std::nullopt},
                    TypedGroupingCase{"U+2018", LeftQuote, "1'000.25", 1000.25f},
                    TypedGroupingCase{"fr_FR", French, "1 000", 1000.0f},
                    TypedGroupingCase{"fr_FR", French, " 1 000 000,25 ", 1000000.25f},
                    TypedGroupingCase{"fr_FR", French, "1\u202f000 000", 1000000.0f},
                    TypedGroupingCase{"fr_FR", French, "1  000", std::nullopt},
                    TypedGroupingCase{"fr_FR", French, "1 ,5", std::nullopt},
                    TypedGroupingCase{"fr_FR", French, "1'000", std::nullopt},
                    TypedGroupingCase{"de_AT", Austrian, "1 000,5", 1000.5f},
                    TypedGroupingCase{"de_AT", Austrian, "1\u00a0000,5", 1000.5f},
                    TypedGroupingCase{"de_DE", German, "1 000", std::nullopt},
                    TypedGroupingCase{"de_DE", German, "1'000", std::nullopt},
                    TypedGroupingCase{"en", English, "1 000", std::nullopt},
                    TypedGroupingCase{"en", English, "1'000", std::nullopt}),
    [](const testing::TestParamInfo<TypedGroupingCase>& info) {
        std::string name = info.param.region + ("_" + std::to_string(info.index));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(FormatNumberText, WritesNoLookAlike) {
    // Nothing is grouped when written, and the decimal separator stays the region's.
    EXPECT_EQ(FormatNumberText(1234567.5f, Swiss), "1234568");
    EXPECT_EQ(FormatNumberText(1234.5f, Swiss), "1234.5");
    EXPECT_EQ(FormatNumberText(1234.5f, French), "1234,5");
}

struct FormatCase {
    float value;
    const char* german;
    const char* english;
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesSevenSignificantDigits) {
    EXPECT_EQ(FormatNumberText(GetParam().value, German), GetParam().german);
    EXPECT_EQ(FormatNumberText(GetParam().value, English), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    testing::Values(FormatCase{12, "12", "12"}, FormatCase{0.5f, "0,5", "0.5"},
                    FormatCase{12.5f, "12,5", "12.5"}, FormatCase{11.55f, "11,55", "11.55"},
                    FormatCase{-90, "-90", "-90"}, FormatCase{1e7f, "1E+07", "1E+07"},
                    FormatCase{0.00001f, "1E-05", "1E-05"}, FormatCase{0.0001f, "0,0001", "0.0001"},
                    FormatCase{9999999, "9999999", "9999999"},
                    FormatCase{12345678, "1,234568E+07", "1.234568E+07"},
                    FormatCase{1234567.5f, "1234568", "1234568"}, FormatCase{0.1f, "0,1", "0.1"},
                    FormatCase{1000000, "1000000", "1000000"}, FormatCase{-0.0f, "0", "0"},
                    FormatCase{0.0f, "0", "0"},
                    FormatCase{3.4028235e38f, "3,402823E+38", "3.402823E+38"},
                    FormatCase{-1.5e-7f, "-1,5E-07", "-1.5E-07"},
                    FormatCase{138.45f, "138,45", "138.45"}));

TEST(FormatNumberText, ReadsBackAsTheSameSevenDigitValue) {
    for (float v : {0.1f, 1.0f / 3, 2.0f / 3 * 1e6f, 123.456f, 6.5e-5f, 7.77e22f}) {
        const float back = ReadNumberText(FormatNumberText(v, German), German);
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-6) << v;
    }
}

// The text printf's %.6e gives, as a value: the seven-digit rounding of the exact value, halves
// to even.
double SevenDigitsByPrintf(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", double(v));
    return std::strtod(text, nullptr);
}

// Where a fast way of writing could slip: exact halves at the seventh digit (x = j / 2^(k+1)
// with j odd, in the decade where x * 10^k has seven integer digits, lies exactly halfway), and
// the floats right around each power of ten, where the decade and a rounding up into the next
// one are decided.
TEST(FormatNumberText, HalvesAndDecadeEdgesAsPrintfRoundsThem) {
    int wrong = 0;
    const auto check = [&](float v) {
        const std::string text = FormatNumberText(v, English);
        if (std::strtod(text.c_str(), nullptr) != SevenDigitsByPrintf(v) && ++wrong <= 10)
            ADD_FAILURE() << text << " for " << double(v);
    };
    for (int k = 0; k <= 10; ++k) {
        const double unit = std::ldexp(1.0, -(k + 1));
        const double low = std::pow(10.0, 6 - k), high = std::pow(10.0, 7 - k);
        const auto first = static_cast<std::uint64_t>(std::ceil(low / unit)) | 1;
        for (std::uint64_t j = first, n = 0; j * unit < high && n < 500; j += 2 * 7919, ++n)
            check(static_cast<float>(static_cast<double>(j) * unit));
    }
    EXPECT_EQ(FormatNumberText(1234568.5f, English), "1234568");  // the even neighbour
    EXPECT_EQ(FormatNumberText(123456.25f, English), "123456.2");
    EXPECT_EQ(FormatNumberText(0.00048828125f, English), "0.0004882812");
    EXPECT_EQ(FormatNumberText(9999999.5f, English), "1E+07");  // up into the next decade

    for (int p = -6; p <= 9; ++p) {
        float v = std::nextafter(static_cast<float>(std::pow(10.0, p)), 0.0f);
        for (int i = 0; i < 3; ++i) v = std::nextafter(v, 0.0f);
        for (int i = 0; i < 2000; ++i, v = std::nextafter(v, HUGE_VALF)) {
            check(v);
            check(-v);
        }
    }
}

// The form that writes into a caller's buffer writes the same text and stays within the room
// it asks for, also with a separator of several bytes.
TEST(FormatNumberText, IntoABufferTheSameTextWithinItsRoom) {
    for (const NumberFormat* format : {&German, &Swiss}) {
        const std::size_t room = NumberTextCapacity(*format);
        for (float v : {0.0f, -0.0f, 12.5f, -0.0001234567f, 1234567.0f, 9999999.5f, -1.5e-7f,
                        3.4028235e38f, -1.4e-45f, 0.1f, 99999.99f, HUGE_VALF, std::nanf("")}) {
            std::string buffer(room + 8, '#');
            char* const end = FormatNumberText(v, *format, buffer.data());
            EXPECT_EQ(std::string(buffer.data(), end), FormatNumberText(v, *format)) << v;
            EXPECT_EQ(buffer.substr(room), std::string(8, '#')) << v;
        }
    }
}

// The C library's printf and strtof round exactly, so they judge both directions on a wide
// sample: every 613th float from 1E-6 to 1E+9 (the positional range and a decade beyond each
// end), whose seven-digit text must name the same decimal as printf's %.6e, and short texts
// with exponents around the edge of the short-text reading, which must read as strtof reads them.
TEST(NumberText, AgreesWithTheCLibraryOnAWideSample) {
    std::uint32_t from, to;
    const float low = 1e-6f, high = 1e9f;
    std::memcpy(&from, &low, sizeof from);
    std::memcpy(&to, &high, sizeof to);
    int wrong = 0;
    for (std::uint32_t bits = from; bits < to && wrong < 10; bits += 613) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.6e", double(v));
        const std::string text = FormatNumberText(v, English);
        if (std::strtod(text.c_str(), nullptr) != std::strtod(expected, nullptr)) {
            ADD_FAILURE() << text << " for " << expected;
            ++wrong;
        }
    }

    std::mt19937 random(7);
    for (int i = 0; i < 200000 && wrong < 10; ++i) {
        std::string text = std::to_string(random() % 1000000000);  // up to nine digits
        const std::size_t point = random() % (text.size() + 1);
        // (insert() here trips a false -Wrestrict in GCC 12 for Windows)
        if (point < text.size()) text = text.substr(0, point) + "." + text.substr(point);
        text += "e" + std::to_string(static_cast<int>(random() % 31) - 15);
        if (ReadNumberText(text, English) != std::strtof(text.c_str(), nullptr)) {
            ADD_FAILURE() << text;
            ++wrong;
        }
    }
}

// Figures rounded to two decimals or fewer take a short way to their text: every one of them
// from 0.01 to 99 999.99, as the calculation stores them, must still name the seven-digit
// decimal printf names, in both signs and with a separator of more than one byte as well.
TEST(FormatNumberText, EveryHundredthBelowOneHundredThousand) {
    const NumberFormat wide{"\u066b", "."};  // the Arabic decimal separator, two bytes
    int wrong = 0;
    for (std::uint32_t k = 1; k < 10000000 && wrong < 10; ++k) {
        const float v = static_cast<float>(k / 100.0);
        // The short way asks with a product, which must give the quotient's float.
        if (static_cast<float>(k * 0.01) != v && ++wrong <= 10) ADD_FAILURE() << "k = " << k;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.7g", double(v));
        const std::string text = FormatNumberText(v, English);
        if (text != expected) {
            ADD_FAILURE() << text << " for " << expected << " (k = " << k << ")";
            ++wrong;
        }
        if (k % 997 == 0) {
            EXPECT_EQ(FormatNumberText(-v, English), "-" + text);
            std::string widened = text;
            if (const std::size_t point = widened.find('.'); point != std::string::npos)
                widened.replace(point, 1, wide.decimalSeparator);
            EXPECT_EQ(FormatNumberText(v, wide), widened);
        }
    }
    // Neighbours of such figures are no hundredths and go the long way to the same digits.
    EXPECT_EQ(FormatNumberText(std::nextafter(0.01f, 1.0f), English), "0.01");
    EXPECT_EQ(FormatNumberText(std::nextafter(12345.67f, 0.0f), English), "12345.67");
    EXPECT_EQ(FormatNumberText(std::nextafter(0.005f, 0.0f), English), "0.004999999");
    EXPECT_EQ(FormatNumberText(0.005f, English), "0.005");
    EXPECT_EQ(FormatNumberText(99999.99f, German), "99999,99");
    EXPECT_EQ(FormatNumberText(100000.0f, German), "100000");
    EXPECT_EQ(FormatNumberText(0.05f, German), "0,05");
    EXPECT_EQ(FormatNumberText(-3.4f, German), "-3,4");
}

// The writing works the digits out in integers of its own, on every platform alike. Where the
// C++ library has the floating-point to_chars (which rounds the exact value, halves to even) it
// judges them over the whole float range: every 2053rd float, the floats around each power of
// ten from 1E-45 to 1E+38, where the decade is decided, and each exact half at the seventh
// digit beyond the positional range (the odd multiples of 5 from 10 000 005 to 2^24).
TEST(FormatNumberText, AsToCharsRoundsOverTheWholeFloatRange) {
#if defined(__cpp_lib_to_chars)
    const auto decimal = [](const char* first, const char* last) {
        double value = 0;
        std::from_chars(first, last, value);
        return value;
    };
    int wrong = 0;
    const auto check = [&](float v) {
        char expected[32];
        const auto end = std::to_chars(expected, expected + sizeof expected, double(v),
                                       std::chars_format::scientific, 6)
                             .ptr;
        const std::string text = FormatNumberText(v, English);
        if (decimal(text.data(), text.data() + text.size()) != decimal(expected, end) &&
            ++wrong <= 10)
            ADD_FAILURE() << text << " for " << std::string(expected, end);
    };
    for (std::uint32_t bits = 1; bits < 0x7F800000; bits += 2053) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
    for (int p = -45; p <= 38; ++p) {
        float v = static_cast<float>(std::pow(10.0, p));
        for (int i = 0; i < 300 && v > 0; ++i) v = std::nextafter(v, 0.0f);
        for (int i = 0; i < 600 && std::isfinite(v); ++i, v = std::nextafter(v, HUGE_VALF))
            check(v);
    }
    for (std::uint32_t n = 10000005; n < (1u << 24); n += 10) check(static_cast<float>(n));
    EXPECT_EQ(FormatNumberText(10000005.0f, English), "1E+07");  // the even neighbour
    EXPECT_EQ(FormatNumberText(10000015.0f, English), "1.000002E+07");
    EXPECT_EQ(FormatNumberText(1.4e-45f, English), "1.401298E-45");
#else
    GTEST_SKIP() << "this C++ library has no floating-point to_chars to compare with";
#endif
}

}  // namespace
