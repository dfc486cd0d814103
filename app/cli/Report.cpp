// Text and JSON output of one calculation. JSON is written by hand: the objects are small and
// fixed, and the batch mode writes one per line for very many lines.
#include "Report.hpp"

#include <optional>
#include <vector>

#include "InputCheck.hpp"
#include "Refill.hpp"

namespace kolvaron::cli {

std::string JsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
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
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

namespace {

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

std::string Number(std::optional<float> value, const NumberFormat& format) {
    return value ? JsonString(FormatNumberText(*value, format)) : "null";
}

}  // namespace

Report Calculate(const std::string_view (&texts)[4], const NumberFormat& format, bool json) {
    Report report;
    const InputCheckResult check = CheckInputs(texts[0], texts[1], texts[2], texts[3], format);
    if (!check.passed()) {
        report.status = InputFailed;
        const InputFailureInfo& f = *check.failed;
        if (json)
            report.out = "{\"Eingabefehler\":{\"field\":" + JsonString(FieldName(f.field)) +
                         ",\"failure\":" + JsonString(FailureName(f.failure)) +
                         ",\"message\":" + JsonString(f.message) + "}}\n";
        else
            report.err = std::string(f.message) + "\n";
        return report;
    }

    RefillResult r;
    try {
        r = CalculateRefill(ReadInputs(texts[0], texts[1], texts[2], texts[3], format));
    } catch (const ArithmeticError& e) {
        report.status = ArithmeticFailed;
        if (json)
            report.out = "{\"Rechenfehler\":" + JsonString(e.what()) + "}\n";
        else
            report.err = std::string(e.what()) + "\n";
        return report;
    }

    std::vector<std::string_view> warnings;
    if (auto w = RangeWarning(r.Konzentrationsbereich)) warnings.push_back(*w);
    if (r.Ueberlauf) warnings.push_back(OverflowWarning);
    report.status = r.Ueberlauf ? Overflow : Ok;

    const auto text = [&](float v) { return FormatNumberText(v, format); };
    if (json) {
        std::string& o = report.out;
        o = "{\"Mischkonzentration\":" + Number(r.Mischkonzentration, format);
        o += ",\"Konzentrationsbereich\":" + JsonString(RangeName(r.Konzentrationsbereich));
        o += ",\"Konzentratmenge\":" + Number(r.Konzentratmenge, format);
        o += ",\"Wassermenge\":" + Number(r.Wassermenge, format);
        o += std::string(",\"Ueberlauf\":") + (r.Ueberlauf ? "true" : "false");
        o += ",\"Gesamtmenge\":" + Number(r.Gesamtmenge, format);
        o += ",\"Anmischdauer\":" + Number(r.Anmischdauer, format);
        o += ",\"Warnungen\":[";
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            if (i) o += ',';
            o += JsonString(warnings[i]);
        }
        o += "]}\n";
        return report;
    }

    // In the window's order: the settings for the device first, then the evaluation.
    std::string& o = report.out;
    o = "Mischung: " + text(r.Mischkonzentration) + " %\n";
    if (r.Gesamtmenge) o += "Menge: " + text(*r.Gesamtmenge) + " L\n";
    o += "Benötigte Wassermenge: " + text(r.Wassermenge) + " L\n";
    o += "Benötigte Konzentratmenge: " + text(r.Konzentratmenge) + " L\n";
    if (r.Anmischdauer) o += "Durchschnittliche Anmischdauer: " + text(*r.Anmischdauer) + " min\n";
    for (std::string_view w : warnings) o += "Warnung: " + std::string(w) + "\n";
    return report;
}

std::string LineErrorJson(unsigned long long lineNumber, std::size_t fieldCount) {
    return "{\"Zeilenfehler\":" +
           JsonString("Zeile " + std::to_string(lineNumber) +
                      ": vier durch Tabulatoren "
                      "getrennte Eingaben erwartet, gefunden: " +
                      std::to_string(fieldCount)) +
           "}\n";
}

}  // namespace kolvaron::cli
