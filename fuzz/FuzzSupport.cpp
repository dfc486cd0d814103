// The property checks of the fuzz targets. The reference reader here is deliberately built
// another way than the core's: a token grammar instead of a scanner, and glibc's strtof and
// printf instead of fast_float and the core's integer digit arithmetic.
#include "FuzzSupport.hpp"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "InputCheck.hpp"

namespace kolvaron::fuzz {

namespace {

// Recomputes number reading, number writing, rounding and the refill calculation by separate means
// and ends the process at the first disagreement. FormatFromByte, ConcreteText and SplitFields
// turn raw bytes into a format and texts. CheckNumberText compares Read with ReferenceNumber and
// Strtof, then hands a value it could read to CheckFormatRoundTrip. CheckFourTexts works out from
// single readings what checking and reading four texts must give, and passes inputs that read well
// to CheckRefill. Violation does not return, so the lines after a check may rely on what that
// check has established.
const std::array<NumberFormat, 6>& Formats() {
    // Built once on first use and kept until the process ends, so the references handed out by
    // FormatFromByte stay valid. The order decides which format a byte selects; moving an entry
    // changes what a stored input tests.
    static const std::array<NumberFormat, 6> formats{{
        {",", "."},
        {".", ","},
        {".", "\u2019"},
        {",", "\u202F"},
        {",", "\u00A0"},
        {".", "\u2018"},
    }};
    return formats;
}

// Quotes and backslashes are written as hex too, so the result is unambiguous; a no-break space
// appears as \xC2\xA0.
std::string Printable(std::string_view text) {
    std::string out = "\"";
    // The unsigned type keeps bytes from 0x80 up positive; a negative char would print as eight
    // hex digits instead of two.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

std::string Describe(std::string_view text, const NumberFormat& format) {
    return "text " + Printable(text) + " with decimal " + Printable(format.decimalSeparator) +
           " and grouping " + Printable(format.groupSeparator);
}

// Nine significant digits tell any two floats apart, and %a shows the exact binary value.
std::string FloatText(float x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g (%a)", double(x), double(x));
    return buffer;
}

// Tells 0 from -0, which == alone takes as equal. A NaN is not the same as anything, itself
// included.
bool SameFloat(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

// What ReadNumberText did with a text.
struct ReadOutcome {
    enum Kind { Value, TooLarge, NotANumber } kind;
    // Meaningful only for Value; the two failures leave it 0.
    float value = 0;
};

// Turns the two permitted failures of ReadNumberText into values the checks can compare. Their
// handlers stand before the general ones, and anything else thrown is a violation, which does not
// return, so no path falls off the end.
ReadOutcome Read(std::string_view text, const NumberFormat& format) {
    try {
        return {ReadOutcome::Value, ReadNumberText(text, format)};
    } catch (const ArithmeticError& error) {
        if (error.kind() != ArithmeticError::Kind::OutOfRange)
            Violation("ReadNumberText threw an ArithmeticError other than OutOfRange",
                      Describe(text, format));
        return {ReadOutcome::TooLarge};
    } catch (const NotANumberText&) {
        return {ReadOutcome::NotANumber};
    } catch (const std::exception& error) {
        Violation(std::string("ReadNumberText threw ") + error.what(), Describe(text, format));
    } catch (...) {
        Violation("ReadNumberText threw a foreign exception", Describe(text, format));
    }
}

// The reference: the text split into tokens, then the grammar
//   blank* sign? (digit+ (group digit+)*)? (decimal digit*)? (exp sign? digit+)? blank*
// with at least one digit before the exponent. Gives the text strtof reads, or nothing.
// A group is the region's grouping separator or, where keyboards lack that one, the character
// typed for it; where that is the space, it is a blank too outside the digits.
std::optional<std::string> ReferenceNumber(std::string_view text, const NumberFormat& format) {
    // TypedBlank is a plain space in a format whose grouping separator is a special space: it
    // counts as a group between digits and as a blank at either end.
    enum Token { Digit, Sign, Decimal, Group, Exponent, Blank, TypedBlank, Other };
    struct Piece {
        Token token;
        char c;
    };
    std::vector<Piece> pieces;
    const std::string& decimal = format.decimalSeparator;
    const std::string& group = format.groupSeparator;
    static const std::array<std::pair<std::string_view, char>, 4> typedFor{
        {{"\u2019", '\''}, {"\u2018", '\''}, {"\u202F", ' '}, {"\u00A0", ' '}}};
    // Stays 0 when the format has no substitute character. A grouping separator of U+2019 gives an
    // apostrophe here, U+00A0 a space.
    char typed = 0;
    // A separator that is also the decimal separator never groups, and neither does a typed
    // character that is the decimal separator, so the decimal reading wins.
    if (!group.empty() && group != decimal)
        for (const auto& [separator, c] : typedFor)
            if (group == separator && decimal != std::string(1, c)) typed = c;
    // Whole separators are tried before single bytes, because several are more than one byte long.
    // The decimal separator must not be empty: it would match at every place without moving i on.
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, decimal.size(), decimal) == 0) {
            pieces.push_back({Decimal, '.'});
            i += decimal.size();
        } else if (!group.empty() && group != decimal &&
                   text.compare(i, group.size(), group) == 0) {
            pieces.push_back({Group, 0});
            i += group.size();
        } else if (typed != 0 && text[i] == typed) {
            pieces.push_back({typed == ' ' ? TypedBlank : Group, 0});
            ++i;
        } else {
            const char c = text[i++];
            // A byte that fits no class becomes Other, which no step of the grammar takes, so the
            // text is refused at the end.
            const Token token = (c >= '0' && c <= '9')   ? Digit
                                : (c == '+' || c == '-') ? Sign
                                : (c == 'e' || c == 'E') ? Exponent
                                : c == ' '               ? Blank
                                                         : Other;
            pieces.push_back({token, c});
        }
    }

    std::string number;
    std::size_t i = 0;
    const auto at = [&](Token token) { return i < pieces.size() && pieces[i].token == token; };
    const auto atBlank = [&] { return at(Blank) || at(TypedBlank); };
    const auto atGroup = [&] { return at(Group) || at(TypedBlank); };
    while (atBlank()) ++i;
    if (at(Sign)) number += pieces[i++].c;
    std::size_t mantissaDigits = 0;
    while (at(Digit)) {
        number += pieces[i++].c;
        ++mantissaDigits;
        // A group is skipped only when a digit follows it directly. With grouping ".", "1.234"
        // becomes 1234, while "1..2" stops at the first group and is refused. The number of digits
        // between groups does not matter: "1.2.3" gives 123. A typed space after the last digit is
        // left for the closing blanks.
        if (atGroup() && i + 1 < pieces.size() && pieces[i + 1].token == Digit) ++i;
    }
    if (at(Decimal)) {
        // The piece holds '.' whatever the region's separator is, which is what strtof expects in
        // the "C" locale.
        number += pieces[i++].c;
        while (at(Digit)) {
            number += pieces[i++].c;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the decimal separator are enough: ",5" and "5," pass with a decimal
    // comma, while a lone separator, a lone sign or "e5" do not.
    if (mantissaDigits == 0) return std::nullopt;
    if (at(Exponent)) {
        number += 'e';
        ++i;
        if (at(Sign)) number += pieces[i++].c;
        // An exponent mark without digits makes the whole text invalid; strtof would instead read
        // "1e" as 1 and stop before the mark.
        if (!at(Digit)) return std::nullopt;
        while (at(Digit)) number += pieces[i++].c;
    }
    while (atBlank()) ++i;
    // Whatever the grammar did not take makes the text no number, such as the second digit of "1
    // 2" where the space does not group.
    if (i != pieces.size()) return std::nullopt;
    return number;
}

// Correctly rounded by glibc in the default rounding mode; the process keeps the "C" locale.
float Strtof(const std::string& number) {
    errno = 0;
    char* end = nullptr;
    // A value beyond the float range comes back as infinity, which CheckNumberText expects as
    // TooLarge; a tiny one comes back as a subnormal or zero.
    const float value = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size())
        Violation("reference strtof did not read its whole text", number);
    return value;
}

// Puts the text into each of the four places in turn, with a valid "1" in the others, so that a
// failure can only belong to the tested field. kind is what Read found for the same text and
// format.
void CheckInputCheckAgrees(std::string_view text, const NumberFormat& format,
                           ReadOutcome::Kind kind) {
    for (int position = 0; position < 4; ++position) {
        std::array<std::string_view, 4> texts{"1", "1", "1", "1"};
        texts[static_cast<std::size_t>(position)] = text;
        const InputCheckResult result =
            CheckInputs({texts[0], texts[1], texts[2], texts[3]}, format);
        // Relies on InputField counting from 0 in the order in which CheckInputs takes its texts.
        const auto field = static_cast<InputField>(position);
        const std::string where =
            Describe(text, format) + " in field " + std::string(FieldName(field));
        // Tested before the other cases, since an empty text must be reported as Empty and not as
        // NotANumber.
        if (text.empty()) {
            if (result.passed() || result.failed->field != field ||
                result.failed->failure != InputFailure::Empty)
                Violation("CheckInputs did not report an empty text as Empty", where);
        } else if (kind == ReadOutcome::NotANumber) {
            if (result.passed() || result.failed->field != field ||
                result.failed->failure != InputFailure::NotANumber)
                Violation("CheckInputs did not refuse a text that ReadNumberText refuses", where);
        } else if (!result.passed()) {
            // A number beyond the float range must pass here too: the check judges only the form,
            // and the range shows when the text is read.
            Violation("CheckInputs refused a text that ReadNumberText reads or finds too large",
                      where);
        }
        if (!result.passed() &&
            result.failed->message != InputMessage(result.failed->field, result.failed->failure))
            Violation("CheckInputs gave a message that is not its field's", where);
    }
}

}  // namespace

// The remainder makes every byte valid: byte 8 gives 8 % 6 = 2, the third format.
const NumberFormat& FormatFromByte(std::uint8_t byte) { return Formats()[byte % Formats().size()]; }

// Must not return, as callers go on to use values that a failed check would have shown to be
// absent. The precisions are needed because a string_view need not end in a null character.
void Violation(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n*** property violated: %.*s\n*** %.*s\n", int(what.size()), what.data(),
                 int(detail.size()), detail.data());
    std::fflush(stderr);
    // Raises SIGABRT, which a fuzzing engine records as a crash together with the input.
    std::abort();
}

// Maps arbitrary bytes to text made of number characters and the format's own separators, so that
// inputs often come close to number form. ',' stands for the decimal separator, '.' for the
// grouping separator and '_' for one that is foreign to the format.
std::string ConcreteText(std::string_view abstract, const NumberFormat& format) {
    static constexpr std::string_view alphabet = "0123456789+-,. Ee_'";
    std::string foreign;
    // A format can rule out at most two of the four candidates, so one is always found. With
    // grouping U+2019, for example, the first is passed over and U+202F is taken.
    for (const char* candidate : {"\u2019", "\u202F", "\u00A0", ","}) {
        if (candidate != format.decimalSeparator && candidate != format.groupSeparator) {
            foreign = candidate;
            break;
        }
    }
    std::string text;
    for (unsigned char byte : abstract) {
        char c = static_cast<char>(byte);
        // Bytes outside the alphabet are folded into its 19 characters: 'A' is 65, and 65 % 19 = 8
        // gives '8'. A byte of 12 gives ',' and so becomes the decimal separator below.
        if (alphabet.find(c) == std::string_view::npos) c = alphabet[byte % alphabet.size()];
        switch (c) {
            case ',':
                text += format.decimalSeparator;
                break;
            case '.':
                text += format.groupSeparator;
                break;
            case '_':
                text += foreign;
                break;
            default:
                text += c;
        }
    }
    return text;
}

// Always gives four fields, as CheckFourTexts needs. "1;2" gives "1", "2" and two empty fields; in
// "1;2;3;4;5" the last field is "4;5". The fields are views into text, so its characters must
// outlive them.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (int i = 0; i < 3; ++i) {
        const std::size_t semicolon = text.find(';');
        if (semicolon == std::string_view::npos) {
            fields.push_back(text);
            text = {};
        } else {
            fields.push_back(text.substr(0, semicolon));
            text.remove_prefix(semicolon + 1);
        }
    }
    fields.push_back(text);
    return fields;
}

void CheckNumberText(std::string_view text, const NumberFormat& format) {
    const ReadOutcome outcome = Read(text, format);
    CheckInputCheckAgrees(text, format, outcome.kind);

    const std::optional<std::string> reference = ReferenceNumber(text, format);
    if (!reference) {
        // Being too large is wrong here as well: a text without number form has no magnitude to
        // judge.
        if (outcome.kind != ReadOutcome::NotANumber)
            Violation("ReadNumberText accepted a text that is not of number form",
                      Describe(text, format));
        return;
    }
    if (outcome.kind == ReadOutcome::NotANumber)
        Violation("ReadNumberText refused a text of number form", Describe(text, format));
    const float expected = Strtof(*reference);
    // Infinity from the reference and TooLarge must come together: "1e39" needs both, while
    // "1e-60" is no failure and reads as 0.
    if (std::isinf(expected) != (outcome.kind == ReadOutcome::TooLarge))
        Violation(std::isinf(expected) ? "ReadNumberText read a value beyond the float range"
                                       : "ReadNumberText found a value in range too large",
                  Describe(text, format) + ", reference " + *reference);
    if (outcome.kind != ReadOutcome::Value) return;
    // The sign of zero counts, so "-0" has to read as -0.
    if (!SameFloat(outcome.value, expected))
        Violation("ReadNumberText is not the nearest float",
                  Describe(text, format) + ": read " + FloatText(outcome.value) + ", expected " +
                      FloatText(expected));
    CheckFormatRoundTrip(outcome.value, format);
}

// Writing keeps seven significant digits, so the text need not read back as x itself but as x
// rounded to seven digits. 16777216 becomes 1.677722e+07, and 16777220 is expected back.
void CheckFormatRoundTrip(float x, const NumberFormat& format) {
    if (!std::isfinite(x)) return;
    const std::string text = FormatNumberText(x, format);
    const std::string where = "value " + FloatText(x) + " written as " + Describe(text, format);
    // Both zeros are written as "0". Returning here skips the comparison below, in which -0 would
    // fail for its lost sign.
    if (x == 0) {
        if (text != "0") Violation("FormatNumberText wrote zero other than as 0", where);
        return;
    }
    char scientific[64];  // d.dddddde±XX: the value rounded to 7 significant digits
    std::snprintf(scientific, sizeof scientific, "%.6e", double(x));
    const float expected = Strtof(scientific);
    // Taken after rounding, which can raise it: the float nearest 0.0001 lies just below it, yet
    // prints as 1.000000e-04, so the exponent is -4 and not -5.
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);

    const ReadOutcome back = Read(text, format);
    if (back.kind != ReadOutcome::Value)
        Violation("a text FormatNumberText wrote does not read back", where);
    if (!SameFloat(back.value, expected))
        Violation("a written text does not read back as the value rounded to 7 digits",
                  where + ": read " + FloatText(back.value) + ", expected " + FloatText(expected) +
                      " from " + scientific);
    if (!CheckInputs({text, "1", "1", "1"}, format).passed())
        Violation("a text FormatNumberText wrote fails the input check", where);

    if ((text[0] == '-') != (x < 0)) Violation("FormatNumberText wrote the wrong sign", where);
    if (!format.groupSeparator.empty() && text.find(format.groupSeparator) != std::string::npos)
        Violation("FormatNumberText wrote a grouping separator", where);
    const std::size_t e = text.find('E');
    // 1234567 has exponent 6 and is written out; 12345678 has exponent 7 and needs the scientific
    // form.
    const bool positional = exponent >= -4 && exponent <= 6;
    if (positional != (e == std::string::npos))
        Violation(positional ? "FormatNumberText wrote a positional value in scientific form"
                             : "FormatNumberText wrote a scientific value positionally",
                  where);
    // In positional form e is npos, and substr then gives the whole text.
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    // Only zeros behind a decimal separator are superfluous; the zeros of "100" carry its size.
    if (mantissa.find(format.decimalSeparator) != std::string_view::npos && mantissa.back() == '0')
        Violation("FormatNumberText wrote trailing fraction zeros", where);
    // Counts from the first digit that is not zero: 0.00012 has two significant digits, and
    // 1000000 has seven, the most allowed.
    std::size_t significant = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c < '0' || c > '9') continue;
        if (c != '0') leading = false;
        if (!leading) ++significant;
    }
    if (significant > 7) Violation("FormatNumberText wrote more than 7 significant digits", where);
    if (!positional) {
        // A sign and two digits are enough for any float, whose decimal exponents run from -45 to
        // 38.
        const std::string_view tail = std::string_view(text).substr(e + 1);
        if (tail.size() != 3 || (tail[0] != '+' && tail[0] != '-') ||
            (tail[0] == '-') != (exponent < 0))
            Violation("FormatNumberText wrote a malformed exponent", where);
        // The index skips a minus sign and the first digit. A mantissa of one digit has no
        // separator and passes; comparing one byte is enough because the decimal separators in
        // Formats are one byte long.
        if (mantissa.size() > 1 + (x < 0) && mantissa[1 + (x < 0)] != format.decimalSeparator[0])
            Violation("FormatNumberText wrote more than one digit before the decimal separator",
                      where);
    }
}

void CheckRoundDecimal(float x) {
    if (!std::isfinite(x)) return;
    for (int decimals = 0; decimals <= 2; ++decimals) {
        const float r = RoundDecimal(x, decimals);
        char where[160];
        std::snprintf(where, sizeof where, "x = %.9g (%a), %d decimals, result %.9g (%a)",
                      double(x), double(x), decimals, double(r), double(r));
        if (!std::isfinite(r)) Violation("RoundDecimal left the float range", where);
        if (!SameFloat(RoundDecimal(r, decimals), r))
            Violation("RoundDecimal is not idempotent", where);
        // Holds because ties go to the even neighbour in both directions; rounding halves upward
        // would give 3 for 2.5 but -2 for -2.5.
        if (!SameFloat(RoundDecimal(-x, decimals), -r))
            Violation("RoundDecimal is not symmetric in the sign", where);

        // Half a unit of the last decimal, plus half an ulp for storing the multiple as a float.
        const long double unit = decimals == 0 ? 1.0L : decimals == 1 ? 0.1L : 0.01L;
        // The gap to the next float is measured on the magnitude, so that negative results get the
        // same allowance as positive ones.
        const float magnitude = std::fabs(r);
        const long double ulp =
            (long double)std::nextafter(magnitude, std::numeric_limits<float>::infinity()) -
            (long double)magnitude;
        const long double distance = std::fabs((long double)r - (long double)x);
        // The small factor absorbs the error of 0.1L and 0.01L, which long double cannot hold
        // exactly.
        if (distance > (unit / 2 + ulp / 2) * (1 + 1e-12L))
            Violation("RoundDecimal moved farther than half a unit of the last place", where);

        // The exact multiple, halves to even, made a float by glibc's correctly rounded reader.
        const long double scaled = (long double)x * (decimals == 0 ? 1 : decimals == 1 ? 10 : 100);
        long double multiple = std::floor(scaled);
        const long double fraction = scaled - multiple;
        // For 0.25 to one decimal, 2.5 gives multiple 2 and fraction 0.5; 2 is even and stays,
        // giving 0.2. For -0.25 the floor is -3, whose fmod is -1, so it moves up to -2. Comparing
        // with != 0 covers both signs of the remainder.
        if (fraction > 0.5L || (fraction == 0.5L && std::fmod(multiple, 2.0L) != 0)) multiple += 1;
        char decimal[96];
        // The decimal shift is left to the exponent in the text, so the reference rounds once, in
        // strtof, and not a second time in a division. The largest float times 100 has 41 digits
        // and fits the buffer.
        std::snprintf(decimal, sizeof decimal, "%.0Lfe-%d", multiple, decimals);
        float expected = Strtof(decimal);
        // The floor of -0.4 is -1, and adding 1 gives +0, whereas RoundDecimal keeps the sign of x
        // and returns -0.
        if (expected == 0 && std::signbit(x)) expected = -0.0f;
        if (!SameFloat(r, expected))
            Violation("RoundDecimal is not the nearest float to the nearest multiple",
                      std::string(where) + ", expected " + decimal);
    }
}

void CheckRefill(const RefillInputs& inputs) {
    const float V = inputs.Volumen, N = inputs.Nachfuellmenge;
    char where[200];
    std::snprintf(where, sizeof where, "V = %.9g, N = %.9g, S = %.9g, I = %.9g", double(V),
                  double(N), double(inputs.Sollwert), double(inputs.Istwert));

    // The same steps one by one, as the calculator window runs them; nullopt where one fails.
    std::optional<RefillResult> stepwise;
    try {
        RefillResult r;
        const MixingConcentration mixing = ComputeMixingConcentration(inputs);
        r.Mischkonzentration = mixing.Mischkonzentration;
        r.Konzentrationsbereich = mixing.Konzentrationsbereich;
        // The concentrate and water steps take the stored mixing concentration, already rounded
        // and raised to the minimum where it was below, not the raw quotient.
        r.Konzentratmenge = ComputeConcentrateAmount(N, r.Mischkonzentration);
        r.Wassermenge = ComputeWaterAmount(N, r.Mischkonzentration);
        r.Ueberlauf = CheckTankOverflow(V, N);
        // With overflow these two steps are not run, so they cannot make the stepwise calculation
        // fail either.
        if (!r.Ueberlauf) {
            r.Gesamtmenge = ComputeWholeLitres(N);
            r.Anmischdauer = ComputeMixingDuration(N);
        }
        // Assigned only after the last step, so a failure anywhere leaves stepwise empty rather
        // than half filled.
        stepwise = r;
    } catch (const ArithmeticError&) {
    }

    std::optional<RefillResult> result;
    try {
        result = CalculateRefill(inputs);
    } catch (const ArithmeticError&) {
    } catch (...) {
        Violation("CalculateRefill threw something other than ArithmeticError", where);
    }
    if (result.has_value() != stepwise.has_value())
        Violation("CalculateRefill and the single steps disagree on failing", where);
    // Both calculations failed, which is agreement. Past this line both hold a result, so stepwise
    // can be dereferenced further down.
    if (!result) return;
    if (N == 0) Violation("CalculateRefill divided by a refill amount of zero", where);

    const RefillResult& r = *result;
    const float K = r.Mischkonzentration;
    // An absent total or duration counts as 0 here; whether it should be absent is checked
    // separately.
    for (float value : {K, r.Konzentratmenge, r.Wassermenge, r.Gesamtmenge.value_or(0),
                        r.Anmischdauer.value_or(0)})
        if (!std::isfinite(value))
            Violation("CalculateRefill returned a value that is not finite", where);
    switch (r.Konzentrationsbereich) {
        case ConcentrationRange::BelowMinimum:
            if (K != MinMixingConcentration)
                Violation("BelowMinimum without the mixing concentration set to 0.5", where);
            break;
        case ConcentrationRange::AboveMaximum:
            // K is already rounded to one decimal, so the class must follow the rounded value: a
            // quotient of 15.04 is stored as 15.0 and has to be InRange.
            if (!(K > MaxMixingConcentration))
                Violation("AboveMaximum with a mixing concentration of at most 15", where);
            break;
        case ConcentrationRange::InRange:
            if (!(K >= MinMixingConcentration && K <= MaxMixingConcentration))
                Violation("InRange with a mixing concentration outside 0.5 to 15", where);
            break;
    }
    // A refill amount equal to the capacity is not an overflow.
    if (r.Ueberlauf != (V < N)) Violation("Ueberlauf is not V < N", where);
    if (r.Gesamtmenge.has_value() == r.Ueberlauf || r.Anmischdauer.has_value() == r.Ueberlauf)
        Violation("Gesamtmenge and Anmischdauer are not present exactly without overflow", where);
    // Rounding a finished result once more must change nothing, which works as a test because
    // RoundDecimal is idempotent, as CheckRoundDecimal verifies.
    if (!SameFloat(RoundDecimal(K, 1), K) ||
        !SameFloat(RoundDecimal(r.Konzentratmenge, 2), r.Konzentratmenge) ||
        !SameFloat(RoundDecimal(r.Wassermenge, 2), r.Wassermenge))
        Violation("a result is not rounded to its decimals", where);
    if (r.Gesamtmenge && !SameFloat(*r.Gesamtmenge, RoundDecimal(N, 0)))
        Violation("Gesamtmenge is not the refill amount in whole litres", where);

    // The optional values are compared with !=, under which two absent ones are equal.
    const RefillResult& s = *stepwise;
    if (!SameFloat(s.Mischkonzentration, K) || s.Konzentrationsbereich != r.Konzentrationsbereich ||
        !SameFloat(s.Konzentratmenge, r.Konzentratmenge) ||
        !SameFloat(s.Wassermenge, r.Wassermenge) || s.Gesamtmenge != r.Gesamtmenge ||
        s.Anmischdauer != r.Anmischdauer)
        Violation("CalculateRefill differs from the single steps", where);
}

// texts must hold at least four entries, as SplitFields provides; the first four are used as the
// fields in order.
void CheckFourTexts(const std::vector<std::string_view>& texts, const NumberFormat& format) {
    std::string where = "texts";
    for (std::string_view text : texts) where += " " + Describe(text, format) + ";";

    // The expected check outcome and the first field whose reading fails, from the single texts.
    std::optional<std::pair<InputField, InputFailure>> expectedFailure;
    // Also counts texts that are too large, unlike expectedFailure. For "1e99", "", "1", "1"
    // reading must fail at the first field, while the check must name the second as Empty.
    std::optional<InputField> firstUnreadable;
    std::optional<InputField> firstTooLarge;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = static_cast<InputField>(i);
        const ReadOutcome outcome = Read(texts[i], format);
        if (outcome.kind != ReadOutcome::Value && !firstUnreadable) firstUnreadable = field;
        if (outcome.kind == ReadOutcome::TooLarge && !firstTooLarge) firstTooLarge = field;
        // Empty is tested first, so that an empty text is not expected as NotANumber.
        if (!expectedFailure && texts[i].empty())
            expectedFailure = {field, InputFailure::Empty};
        else if (!expectedFailure && outcome.kind == ReadOutcome::NotANumber)
            expectedFailure = {field, InputFailure::NotANumber};
    }

    const InputCheckResult check = CheckInputs({texts[0], texts[1], texts[2], texts[3]}, format);
    if (check.passed() != !expectedFailure)
        Violation(check.passed() ? "CheckInputs passed texts of which one holds no number"
                                 : "CheckInputs refused four number texts",
                  where);
    // Reached with expectedFailure set only if the check failed as well, so check.failed holds a
    // value.
    if (expectedFailure && (check.failed->field != expectedFailure->first ||
                            check.failed->failure != expectedFailure->second))
        Violation("CheckInputs named another field or failure than the first that fails", where);

    std::optional<RefillInputs> inputs;
    try {
        inputs = ReadInputs({texts[0], texts[1], texts[2], texts[3]}, format);
    } catch (const ArithmeticError& error) {
        // Reading stops at the first text that gives no value, so the error must name that field
        // even when a later text is no number at all.
        if (error.field() != firstUnreadable)
            Violation("ReadInputs failed with ArithmeticError for another field", where);
    } catch (const NotANumberText& error) {
        if (check.passed()) Violation("ReadInputs refused texts that passed the check", where);
        if (error.field() != firstUnreadable)
            Violation("ReadInputs failed as not a number for another field", where);
    } catch (...) {
        Violation("ReadInputs threw something other than its two failures", where);
    }
    if (inputs.has_value() != !firstUnreadable)
        Violation("ReadInputs and the single readings disagree", where);
    // The one permitted way to pass the check and still fail to read is a number beyond the float
    // range.
    if (check.passed() && !inputs && !firstTooLarge)
        Violation("texts passed the check but fail to read without being too large", where);
    if (inputs) CheckRefill(*inputs);

    // Checking and reading in one pass: the check's outcome, then the reading's values or its
    // ArithmeticError, and never a failure the two steps do not give.
    RefillInputs oneInputs;
    try {
        const InputCheckResult one =
            CheckAndReadInputs({texts[0], texts[1], texts[2], texts[3]}, format, oneInputs);
        if (one.passed() != check.passed() ||
            (!one.passed() && (one.failed->field != check.failed->field ||
                               one.failed->failure != check.failed->failure ||
                               one.failed->message != check.failed->message)))
            Violation("CheckAndReadInputs and CheckInputs disagree", where);
        if (one.passed() && !inputs)
            Violation("CheckAndReadInputs read texts that ReadInputs fails on", where);
        // Comparing the bytes tells 0 from -0. inputs is known to be present, since the check
        // before ends the process otherwise.
        if (one.passed() &&
            (std::memcmp(&oneInputs.Volumen, &inputs->Volumen, sizeof(float)) ||
             std::memcmp(&oneInputs.Nachfuellmenge, &inputs->Nachfuellmenge, sizeof(float)) ||
             std::memcmp(&oneInputs.Sollwert, &inputs->Sollwert, sizeof(float)) ||
             std::memcmp(&oneInputs.Istwert, &inputs->Istwert, sizeof(float))))
            Violation("CheckAndReadInputs read other values than ReadInputs", where);
    } catch (const ArithmeticError& error) {
        // An ArithmeticError is right only where the check passes and ReadInputs fails at the same
        // field.
        if (!check.passed() || inputs || error.field() != firstUnreadable)
            Violation("CheckAndReadInputs failed where checking and reading do not", where);
    } catch (...) {
        // NotANumberText lands here too: a text without number form must come back in the returned
        // result, not as an exception.
        Violation("CheckAndReadInputs threw something other than ArithmeticError", where);
    }
}

}  // namespace kolvaron::fuzz
