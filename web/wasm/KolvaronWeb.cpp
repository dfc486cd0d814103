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

#include "Answer.hpp"
#include "InputCheck.hpp"
#include "JsonLine.hpp"
#include "KolvaronSettings.hpp"
#include "NumberText.hpp"
#include "Plan.hpp"
#include "Refill.hpp"

namespace {

using namespace kolvaron;

std::string input;
std::string answer;
std::string detail;

// The texts the page wrote, in order: the four boxes, the decimal and the grouping separator,
// and the refractometer factor.
struct Texts {
    InputTexts boxes;
    NumberFormat format;
    std::string_view factor;
};

Texts Split(const std::size_t (&sizes)[7]) {
    std::size_t at = 0;
    const std::string_view all(input);
    const auto next = [&](std::size_t i) {
        const std::string_view piece = all.substr(std::min(at, all.size()), sizes[i]);
        at += sizes[i];
        return piece;
    };
    Texts t;
    t.boxes = {next(0), next(1), next(2), next(3)};
    t.format.decimalSeparator = std::string(next(4));
    t.format.groupSeparator = std::string(next(5));
    t.factor = next(6);
    return t;
}

void PutName(std::string& out, std::optional<std::string_view> name) {
    if (name)
        AppendJsonString(out, *name);
    else
        out += "null";
}

// Where a calculation that the answer reports as a Rechenfehler went wrong, which the page needs
// and the answer does not say: the input to correct, and the range class when the mixing
// concentration was computed before a later step failed (the window shows its warning first).
void WriteFailureDetail(const Texts& t, const AnswerOptions& options) {
    std::optional<InputField> field;
    std::optional<ConcentrationRange> range;
    float shown = 0;  // the mixing concentration as the window shows it before failing
    try {
        RefillInputs inputs = ReadInputs(t.boxes, t.format);
        std::optional<float> measured = inputs.Istwert;
        if (options.refractometerFactor)
            measured = ConcentrationFromReading(inputs.Istwert, *options.refractometerFactor);
        if (!measured) {
            field = InputField::tfIstkonzentration;
        } else {
            inputs.Istwert = *measured;
            float K = 0;
            if (const auto failure = ComputeRoundedMixing(inputs, K)) {
                field = failure->field;
            } else {
                range = K < MinMixingConcentration   ? ConcentrationRange::BelowMinimum
                        : K > MaxMixingConcentration ? ConcentrationRange::AboveMaximum
                                                     : ConcentrationRange::InRange;
                shown = *range == ConcentrationRange::BelowMinimum ? MinMixingConcentration : K;
                RefillResult result;
                if (const auto later = TryCalculateRefill(inputs, result)) field = later->field;
            }
        }
    } catch (const ArithmeticError& e) {
        field = e.field();
    } catch (const NotANumberText& e) {
        field = e.field();
    }
    detail = "{\"Feld\":";
    PutName(detail, field ? std::optional(FieldName(*field)) : std::nullopt);
    detail += ",\"Konzentrationsbereich\":";
    PutName(detail, range ? std::optional(RangeName(*range)) : std::nullopt);
    detail += ",\"Mischkonzentration\":";
    PutName(detail, range ? std::optional<std::string_view>(FormatNumberText(shown, t.format))
                          : std::nullopt);
    detail += '}';
}

// The page asks for the factor beside the boxes, so it is checked with them, after the four
// texts, as the box that follows them: a message naming the factor, in the input check's form.
void WriteFactorFailure(std::string_view factor, const NumberFormat& format) {
    answer = "{\"Eingabefehler\":{\"field\":\"Refraktometerfaktor\",\"failure\":";
    answer += factor.empty() ? "\"Empty\"" : "\"NotANumber\"";
    answer += ",\"message\":";
    AppendJsonString(answer, RefractometerFactorRefusal(factor, format));
    answer += "}}";
}

}  // namespace

extern "C" {

// Room for size bytes of texts; the page copies them in and then calls kv_calculate.
EMSCRIPTEN_KEEPALIVE char* kv_input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// The answer for the texts in the input buffer, as one JSON object without its line end, exactly
// as kolvaron-cli --batch writes it (with --plan when plan is set, with --refraktometer when a
// factor is given); its length comes from kv_answer_size.
EMSCRIPTEN_KEEPALIVE const char* kv_calculate(std::size_t behälter, std::size_t nachfüllmenge,
                                              std::size_t soll, std::size_t ist,
                                              std::size_t decimal, std::size_t group,
                                              std::size_t factor, int plan, int refractometer) {
    const Texts t = Split({behälter, nachfüllmenge, soll, ist, decimal, group, factor});
    answer.clear();
    detail = "null";
    try {
        AnswerOptions options;
        options.plan = plan != 0;
        if (refractometer != 0) {
            options.refractometerFactor = ReadRefractometerFactor(t.factor, t.format);
            if (!options.refractometerFactor) {
                // The four texts come first, as in the window's order.
                AnswerOptions without;
                without.plan = options.plan;
                if (AppendAnswer(answer, t.boxes, t.format, without) != AnswerKind::InputFailed)
                    WriteFactorFailure(t.factor, t.format);
            }
        }
        if (answer.empty() &&
            AppendAnswer(answer, t.boxes, t.format, options) == AnswerKind::ArithmeticFailed)
            WriteFailureDetail(t, options);
    } catch (const std::exception&) {
        // Only running out of memory gets here.
        answer = "{\"Rechenfehler\":\"Die Berechnung ist fehlgeschlagen.\"}";
    }
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t kv_answer_size() { return answer.size(); }

// For the latest Rechenfehler: {"Feld": name or null, "Konzentrationsbereich": name or null,
// "Mischkonzentration": its text or null}; "null" after any other answer.
EMSCRIPTEN_KEEPALIVE const char* kv_detail() { return detail.c_str(); }

// The build's settings that the page shows: website, copyright and imprint.
EMSCRIPTEN_KEEPALIVE const char* kv_settings() {
    static const std::string settings = [] {
        std::string s = "{\"website\":";
        AppendJsonString(s, settings::WebsiteBase);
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
            AppendJsonString(s, value);
        }
        s += '}';
        return s;
    }();
    return settings.c_str();
}
}
