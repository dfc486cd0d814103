// Text and JSON output of one calculation. JSON is written by hand: the objects are small and
// fixed, and the batch mode writes one per line for very many lines, straight into its buffer.
#include "Report.hpp"

#include <cstring>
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

// One answer line put together in one piece and then appended at once, in a buffer with room
// for the longest line the format allows. The line's pieces are mostly constants whose copies
// the compiler lays out inline. The buffer is not the writer's own, so that the number writer,
// which is handed a pointer into the buffer, cannot be thought to move the writer's position.
class LineWriter {
  public:
    explicit LineWriter(char* buffer) : begin_(buffer), at_(buffer) {}
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    void AppendTo(std::string& out) const {
        out.append(begin_, static_cast<std::size_t>(at_ - begin_));
    }

    template <std::size_t N>
    void Put(const char (&literal)[N]) {
        std::memcpy(at_, literal, N - 1);
        at_ += N - 1;
    }
    void Put(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void PutQuoted(std::string_view text) {
        *at_++ = '"';
        Put(text);
        *at_++ = '"';
    }
    // A number text holds digits, signs, E and the decimal separator: when the separator needs
    // no escape, neither does the text. Takes at most NumberRoom(format, escape).
    void PutNumber(std::optional<float> value, const NumberFormat& format, bool escape) {
        if (!value) {
            Put("null");
            return;
        }
        *at_++ = '"';
        if (!escape) {
            at_ = FormatNumberText(*value, format, at_);
        } else {
            const std::string text = FormatNumberText(*value, format);
            for (const char c : text) at_ = PutEscaped(at_, static_cast<unsigned char>(c));
        }
        *at_++ = '"';
    }

    // Quotes, and every byte of the number text, escaped when it must be (six bytes at most).
    static std::size_t NumberRoom(const NumberFormat& format, bool escape) {
        return 2 + (escape ? 6 : 1) * NumberTextCapacity(format);
    }

  private:
    static char* PutEscaped(char* at, unsigned char c) {
        static constexpr char hex[] = "0123456789abcdef";
        if (c >= 0x20 && c != '"' && c != '\\') {
            *at++ = static_cast<char>(c);
        } else {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            std::memcpy(at, escape, sizeof escape);
            at += sizeof escape;
        }
        return at;
    }

    char* const begin_;
    char* at_;
};

// Room for all of a result line but its numbers: the keys, punctuation and range name take
// under 200 bytes, and at most two warnings follow, the longer range warning and the overflow.
static_assert(LowConcentrationWarning.size() >= HighConcentrationWarning.size());
constexpr std::size_t ConstantRoom =
    256 + LowConcentrationWarning.size() + OverflowWarning.size() + 2 * 3;

void AppendResultLine(std::string& out, const RefillResult& r, const NumberFormat& format) {
    const bool escape = !NeedsNoEscape(format.decimalSeparator);
    // On the stack, or on the heap for a format with outlandish separators.
    const std::size_t room = ConstantRoom + 5 * LineWriter::NumberRoom(format, escape);
    char local[1024];
    std::string large;
    LineWriter line(room <= sizeof local ? local : (large.resize(room), large.data()));
    const std::optional<std::string_view> rangeWarning = RangeWarning(r.Konzentrationsbereich);
    line.Put("{\"Mischkonzentration\":");
    line.PutNumber(r.Mischkonzentration, format, escape);
    line.Put(",\"Konzentrationsbereich\":");
    line.PutQuoted(RangeName(r.Konzentrationsbereich));
    line.Put(",\"Konzentratmenge\":");
    line.PutNumber(r.Konzentratmenge, format, escape);
    line.Put(",\"Wassermenge\":");
    line.PutNumber(r.Wassermenge, format, escape);
    if (r.Ueberlauf)
        line.Put(",\"Ueberlauf\":true");
    else
        line.Put(",\"Ueberlauf\":false");
    line.Put(",\"Gesamtmenge\":");
    line.PutNumber(r.Gesamtmenge, format, escape);
    line.Put(",\"Anmischdauer\":");
    line.PutNumber(r.Anmischdauer, format, escape);
    line.Put(",\"Warnungen\":[");
    if (rangeWarning) line.PutQuoted(*rangeWarning);
    if (r.Ueberlauf) {
        if (rangeWarning) line.Put(",");
        line.PutQuoted(OverflowWarning);
    }
    line.Put("]}\n");
    line.AppendTo(out);
}

void AppendNumberText(std::string& out, float value, const NumberFormat& format) {
    const std::size_t start = out.size();
    out.resize(start + NumberTextCapacity(format));
    char* const end = FormatNumberText(value, format, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

ExitStatus AppendCalculation(std::string& out, std::string& err, const std::string_view (&texts)[4],
                             const NumberFormat& format, bool json) {
    RefillInputs inputs;
    InputCheckResult check;
    RefillResult r;
    try {
        check = CheckAndReadInputs(texts[0], texts[1], texts[2], texts[3], format, inputs);
        if (check.passed()) r = CalculateRefill(inputs);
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

    if (json) {
        AppendResultLine(out, r, format);
    } else {
        const std::optional<std::string_view> rangeWarning = RangeWarning(r.Konzentrationsbereich);
        // In the window's order: the settings for the device first, then the evaluation.
        const auto line = [&](std::string_view caption, float value, std::string_view unit) {
            out += caption;
            AppendNumberText(out, value, format);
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
