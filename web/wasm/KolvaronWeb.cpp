// The browser page's door to the core: one calculation from the texts of the page's boxes to the
// JSON answer that kolvaron-cli --batch writes for the same line, by the same writer, so the page
// can never show other digits than the command-line tool. The page writes its texts into one
// buffer and reads the answer back from another; both live here, between calls.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "InputCheck.hpp"
#include "KolvaronSettings.hpp"
#include "NumberText.hpp"
#include "Refill.hpp"
#include "Report.hpp"

namespace {

using namespace kolvaron;

std::string input;
std::string answer;
std::string detail;

// The texts the page wrote, in order: the four boxes, the decimal and the grouping separator.
struct Texts {
    std::string_view boxes[4];
    NumberFormat format;
};

Texts Split(const std::size_t (&sizes)[6]) {
    Texts t;
    std::size_t at = 0;
    std::string_view all(input);
    const auto next = [&](std::size_t size) {
        const std::string_view piece = all.substr(std::min(at, all.size()), size);
        at += size;
        return piece;
    };
    for (std::size_t i = 0; i < 4; ++i) t.boxes[i] = next(sizes[i]);
    t.format.decimalSeparator = std::string(next(sizes[4]));
    t.format.groupSeparator = std::string(next(sizes[5]));
    return t;
}

// Where a calculation that the JSON reports as a Rechenfehler went wrong, which the window needs
// and the answer does not say: the input to correct, and the range class when the mixing
// concentration was computed before a later step failed (its warning comes first in the window).
void WriteFailureDetail(const Texts& t) {
    std::optional<InputField> field;
    std::optional<ConcentrationRange> range;
    try {
        const RefillInputs inputs =
            ReadInputs(t.boxes[0], t.boxes[1], t.boxes[2], t.boxes[3], t.format);
        const MixingConcentration mixing = ComputeMixingConcentration(inputs);
        range = mixing.Konzentrationsbereich;
        CalculateRefill(inputs);
    } catch (const ArithmeticError& e) {
        field = e.field();
    } catch (const NotANumberText& e) {
        field = e.field();
    }
    detail = "{\"Feld\":";
    if (field)
        cli::AppendJsonString(detail, FieldName(*field));
    else
        detail += "null";
    detail += ",\"Konzentrationsbereich\":";
    switch (range.value_or(ConcentrationRange::InRange)) {
        case ConcentrationRange::BelowMinimum:
            detail += "\"BelowMinimum\"";
            break;
        case ConcentrationRange::AboveMaximum:
            detail += "\"AboveMaximum\"";
            break;
        case ConcentrationRange::InRange:
            detail += range ? "\"InRange\"" : "null";
            break;
    }
    detail += '}';
}

}  // namespace

extern "C" {

// Room for size bytes of texts; the page copies them in and then calls kv_calculate.
EMSCRIPTEN_KEEPALIVE char* kv_input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// The answer for the texts in the input buffer, as one JSON object without its line end; its
// length comes from kv_answer_size.
EMSCRIPTEN_KEEPALIVE const char* kv_calculate(std::size_t behälter, std::size_t nachfüllmenge,
                                              std::size_t soll, std::size_t ist,
                                              std::size_t decimal, std::size_t group) {
    const Texts t = Split({behälter, nachfüllmenge, soll, ist, decimal, group});
    answer.clear();
    detail = "null";
    std::string err;
    try {
        const cli::ExitStatus status =
            cli::AppendCalculation(answer, err, t.boxes, t.format, /*json=*/true);
        if (status == cli::ArithmeticFailed) WriteFailureDetail(t);
    } catch (const std::exception&) {
        // Only running out of memory gets here; the page says the calculation failed.
        answer = "{\"Rechenfehler\":\"Die Berechnung ist fehlgeschlagen.\"}\n";
    }
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t kv_answer_size() { return answer.size(); }

// For the latest Rechenfehler: {"Feld": name or null, "Konzentrationsbereich": name or null};
// "null" after any other answer.
EMSCRIPTEN_KEEPALIVE const char* kv_detail() { return detail.c_str(); }

// The build's settings that the page shows: website, copyright and imprint.
EMSCRIPTEN_KEEPALIVE const char* kv_settings() {
    static const std::string settings = [] {
        std::string s = "{\"website\":";
        cli::AppendJsonString(s, settings::WebsiteBase);
        const std::pair<const char*, const char*> fields[] = {
            {"host", settings::WebsiteHost},       {"copyright", settings::CopyrightNotice},
            {"company", settings::ImprintCompany}, {"street", settings::ImprintStreet},
            {"town", settings::ImprintTown},       {"phone", settings::ImprintPhone},
            {"fax", settings::ImprintFax},         {"mail", settings::ImprintMail},
            {"version", KOLVARON_VERSION}};
        for (const auto& [key, value] : fields) {
            s += ",\"";
            s += key;
            s += "\":";
            cli::AppendJsonString(s, value);
        }
        s += '}';
        return s;
    }();
    return settings.c_str();
}
}
