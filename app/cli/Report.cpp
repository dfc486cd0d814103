// Text and JSON output of one calculation. JSON is written by hand: the objects are small and
// fixed, and the batch mode writes one per line for very many lines, straight into its buffer.
#include "Report.hpp"

#include <optional>

#include "InputCheck.hpp"
#include "Refill.hpp"

namespace kolvaron::cli {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    // Runs that need no escape go in one piece.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(text, run);
    out += '"';
}

namespace {

constexpr bool NeedsNoEscape(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    return true;
}

// The program's own texts go into JSON as they are; the compiler checks that they may.
static_assert(NeedsNoEscape(LowConcentrationWarning) && NeedsNoEscape(HighConcentrationWarning) &&
              NeedsNoEscape(OverflowWarning));

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

std::string_view RangeName(ConcentrationRange range) {
    switch (range) {
        case ConcentrationRange::BelowMinimum:
            return "BelowMinimum";
        case ConcentrationRange::AboveMaximum:
            return "AboveMaximum";
        case ConcentrationRange::InRange:
            break;
    }
    return "InRange";
}

// A number text holds digits, signs, E and the decimal separator: when the separator needs no
// escape, neither does the text.
void AppendNumber(std::string& out, std::optional<float> value, const NumberFormat& format) {
    if (!value)
        out += "null";
    else if (NeedsNoEscape(format.decimalSeparator))
        AppendQuoted(out, FormatNumberText(*value, format));
    else
        AppendJsonString(out, FormatNumberText(*value, format));
}

}  // namespace

ExitStatus AppendCalculation(std::string& out, std::string& err, const std::string_view (&texts)[4],
                             const NumberFormat& format, bool json) {
    const InputCheckResult check = CheckInputs(texts[0], texts[1], texts[2], texts[3], format);
    if (!check.passed()) {
        const InputFailureInfo& f = *check.failed;
        if (json) {
            out += "{\"Eingabefehler\":{\"field\":";
            AppendJsonString(out, FieldName(f.field));
            out += ",\"failure\":";
            AppendJsonString(out, FailureName(f.failure));
            out += ",\"message\":";
            AppendJsonString(out, f.message);
            out += "}}\n";
        } else {
            err += f.message;
            err += '\n';
        }
        return InputFailed;
    }

    RefillResult r;
    try {
        r = CalculateRefill(ReadInputs(texts[0], texts[1], texts[2], texts[3], format));
    } catch (const ArithmeticError& e) {
        if (json) {
            out += "{\"Rechenfehler\":";
            AppendJsonString(out, e.what());
            out += "}\n";
        } else {
            err += e.what();
            err += '\n';
        }
        return ArithmeticFailed;
    }

    const std::optional<std::string_view> rangeWarning = RangeWarning(r.Konzentrationsbereich);
    if (json) {
        out += "{\"Mischkonzentration\":";
        AppendNumber(out, r.Mischkonzentration, format);
        out += ",\"Konzentrationsbereich\":";
        AppendQuoted(out, RangeName(r.Konzentrationsbereich));
        out += ",\"Konzentratmenge\":";
        AppendNumber(out, r.Konzentratmenge, format);
        out += ",\"Wassermenge\":";
        AppendNumber(out, r.Wassermenge, format);
        out += r.Ueberlauf ? ",\"Ueberlauf\":true" : ",\"Ueberlauf\":false";
        out += ",\"Gesamtmenge\":";
        AppendNumber(out, r.Gesamtmenge, format);
        out += ",\"Anmischdauer\":";
        AppendNumber(out, r.Anmischdauer, format);
        out += ",\"Warnungen\":[";
        if (rangeWarning) AppendQuoted(out, *rangeWarning);
        if (r.Ueberlauf) {
            if (rangeWarning) out += ',';
            AppendQuoted(out, OverflowWarning);
        }
        out += "]}\n";
    } else {
        // In the window's order: the settings for the device first, then the evaluation.
        const auto line = [&](std::string_view caption, float value, std::string_view unit) {
            out += caption;
            out += FormatNumberText(value, format);
            out += unit;
        };
        line("Mischung: ", r.Mischkonzentration, " %\n");
        if (r.Gesamtmenge) line("Menge: ", *r.Gesamtmenge, " L\n");
        line("Benötigte Wassermenge: ", r.Wassermenge, " L\n");
        line("Benötigte Konzentratmenge: ", r.Konzentratmenge, " L\n");
        if (r.Anmischdauer) line("Durchschnittliche Anmischdauer: ", *r.Anmischdauer, " min\n");
        const auto warning = [&](std::string_view text) {
            out += "Warnung: ";
            out += text;
            out += '\n';
        };
        if (rangeWarning) warning(*rangeWarning);
        if (r.Ueberlauf) warning(OverflowWarning);
    }
    return r.Ueberlauf ? Overflow : Ok;
}

void AppendFieldCountError(std::string& out, unsigned long long lineNumber,
                           std::size_t fieldCount) {
    out += "{\"Zeilenfehler\":\"Zeile ";
    out += std::to_string(lineNumber);
    out += ": vier durch Tabulatoren getrennte Eingaben erwartet, gefunden: ";
    out += std::to_string(fieldCount);
    out += "\"}\n";
}

void AppendLineTooLongError(std::string& out, unsigned long long lineNumber,
                            unsigned long long length, std::size_t limit) {
    out += "{\"Zeilenfehler\":\"Zeile ";
    out += std::to_string(lineNumber);
    out += ": ";
    out += std::to_string(length);
    out += " Bytes lang, erlaubt sind höchstens ";
    out += std::to_string(limit);
    out += " Bytes je Zeile\"}\n";
}

}  // namespace kolvaron::cli
