// The browser page's door to the core: one typed call per click. The page hands the boxes' texts,
// its number format and its options as one object and gets one JSON text back: the line that
// kolvaron-cli --batch writes for the same texts, by the same writer, so that the page can never
// show other digits than the command-line tool, and beside it what the page shows that the line
// does not say (where a failed calculation went wrong, the mixing concentration and range class
// shown before it, the warnings by code in the window's order, the range limits in the page's
// format). Both come from one Calculate. Besides: a region's separators from the table that
// kolvaron-cli and the desktop program read, and the build's settings.
#include <emscripten/bind.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Answer.hpp"
#include "Catalogue.hpp"
#include "InputCheck.hpp"
#include "JsonLine.hpp"
#include "KolvaronSettings.hpp"
#include "NumberText.hpp"
#include "Plan.hpp"
#include "PlanText.hpp"
#include "Refill.hpp"
#include "RegionSeparators.hpp"
#include "Translation.hpp"

namespace {

using namespace kolvaron;

// One click's question, as the page builds it (every field present).
struct Request {
    std::string behaelter;
    std::string nachfuellmenge;
    std::string sollkonzentration;
    std::string istkonzentration;  // the reading in refractometer mode
    std::string decimal;
    std::string group;
    bool plan = false;
    bool refractometer = false;
    std::string factor;    // the refractometer factor as typed, in refractometer mode
    std::string language;  // the page's language ("de", "tr", ...); German for any other
};

void PutNumber(std::string& out, float value, const NumberFormat& format) {
    AppendJsonString(out, FormatNumberText(value, format));
}

// The page asks for the factor beside the boxes, so it is checked with them, after the four
// texts, as the box that follows them: a message naming the factor, in the input check's form.
void PutFactorFailure(std::string& line, std::string_view factor, const NumberFormat& format,
                      Language language) {
    line = "{\"Eingabefehler\":{\"field\":\"Refraktometerfaktor\",\"failure\":";
    line += factor.empty() ? "\"Empty\"" : "\"NotANumber\"";
    line += ",\"message\":";
    AppendJsonString(line, Translated(RefractometerFactorRefusal(factor, format), language));
    line += "}}";
}

// {"Zeile": the line as text, "Fehler": {"Feld", "Schritt"} or null, "Konzentrationsbereich"
// and "Mischkonzentration" (shown) where the first step ran, else null, "Warnungen": [{"Code",
// "Text"}] in the window's order (also the range warning before a later step failed), "Plantext":
// [{"Art", "Text"}] the plan's lines where there is a plan, "Grenzen":
// {"Mindestkonzentration", "Hoechstkonzentration"}}.
std::string Respond(const Request& r) {
    const NumberFormat format{r.decimal, r.group};
    const InputTexts texts{r.behaelter, r.nachfuellmenge, r.sollkonzentration, r.istkonzentration};
    AnswerOptions options;
    options.plan = r.plan;
    options.language = LanguageFromCode(r.language).value_or(Language::de);
    bool factorFailed = false;
    if (r.refractometer) {
        options.refractometerFactor = ReadRefractometerFactor(r.factor, format);
        factorFailed = !options.refractometerFactor;
    }
    Answer answer;
    Calculate(texts, format, options, answer);
    // The four texts come first, as in the window's order; then the factor.
    const bool shown = !(factorFailed && answer.kind != AnswerKind::InputFailed);

    std::string line;
    if (shown) {
        AppendJsonAnswer(line, answer, format, options);
        if (!line.empty() && line.back() == '\n') line.pop_back();
    } else {
        PutFactorFailure(line, r.factor, format, options.language);
    }
    std::string out = "{\"Zeile\":";
    AppendJsonString(out, line);

    out += ",\"Fehler\":";
    if (shown && answer.failure) {
        out += "{\"Feld\":";
        AppendJsonString(out, FieldName(answer.failure->field));
        out += ",\"Schritt\":";
        if (answer.failure->step)
            AppendJsonString(out, StepName(*answer.failure->step));
        else
            out += "null";
        out += '}';
    } else {
        out += "null";
    }
    const bool mixed = shown && answer.Ran(RefillStep::Mixing);
    out += ",\"Konzentrationsbereich\":";
    if (mixed)
        AppendJsonString(out, RangeName(answer.result.Konzentrationsbereich));
    else
        out += "null";
    out += ",\"Mischkonzentration\":";
    if (mixed)
        PutNumber(out, answer.result.Mischkonzentration, format);
    else
        out += "null";
    out += ",\"Warnungen\":[";
    if (mixed) {
        bool first = true;
        for (const Warning warning : answer.result.Warnungen) {
            if (!first) out += ',';
            first = false;
            out += "{\"Code\":";
            AppendJsonString(out, WarningName(warning));
            out += ",\"Text\":";
            AppendJsonString(out, WarningText(warning, options.language));
            out += '}';
        }
    }
    // The plan's sentences as the core writes them, which the page shows as they are.
    out += "],\"Plantext\":[";
    if (shown && answer.plan) {
        bool first = true;
        for (const PlanLine& planLine :
             PlanLines(*answer.plan, answer.inputs, answer.result, format, options.language)) {
            if (!first) out += ',';
            first = false;
            out += "{\"Art\":";
            AppendJsonString(out, PlanLineKindName(planLine.kind));
            out += ",\"Text\":";
            AppendJsonString(out, planLine.text);
            out += '}';
        }
    }
    out += "],\"Grenzen\":{\"Mindestkonzentration\":";
    PutNumber(out, MinMixingConcentration, format);
    out += ",\"Hoechstkonzentration\":";
    PutNumber(out, MaxMixingConcentration, format);
    out += "}}";
    return out;
}

std::string CalculateFor(const Request& request) {
    try {
        return Respond(request);
    } catch (const std::exception&) {
        // Only running out of memory gets here; the few bytes of this answer are still to be had.
        const Language language = LanguageFromCode(request.language).value_or(Language::de);
        std::string line = "{\"Rechenfehler\":";
        AppendJsonString(line, Text(TextId::Page_CalculationFailed, language));
        line += '}';
        std::string out = "{\"Zeile\":";
        AppendJsonString(out, line);
        out += R"(,"Fehler":null,"Konzentrationsbereich":null,"Mischkonzentration":null,)"
               R"("Warnungen":[],"Plantext":[],"Grenzen":null})";
        return out;
    }
}

// {"Dezimal", "Gruppe"} of a region named as kolvaron-cli's --locale takes it (de-CH, de_CH),
// from the same table; null for a region the table does not know.
std::string RegionFormat(const std::string& name) {
    const std::optional<NumberFormat> format =
        name.size() <= 64 ? RegionNumberFormat(name) : std::nullopt;
    if (!format) return "null";
    std::string out = "{\"Dezimal\":";
    AppendJsonString(out, format->decimalSeparator);
    out += ",\"Gruppe\":";
    AppendJsonString(out, format->groupSeparator);
    out += '}';
    return out;
}

// The build's settings that the page shows: website, copyright and imprint.
std::string Settings() {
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
}

}  // namespace

EMSCRIPTEN_BINDINGS(kolvaron) {
    emscripten::value_object<Request>("Request")
        .field("behaelter", &Request::behaelter)
        .field("nachfuellmenge", &Request::nachfuellmenge)
        .field("sollkonzentration", &Request::sollkonzentration)
        .field("istkonzentration", &Request::istkonzentration)
        .field("decimal", &Request::decimal)
        .field("group", &Request::group)
        .field("plan", &Request::plan)
        .field("refractometer", &Request::refractometer)
        .field("factor", &Request::factor)
        .field("language", &Request::language);
    emscripten::function("calculate", &CalculateFor);
    emscripten::function("regionFormat", &RegionFormat);
    emscripten::function("settings", &Settings);
}
