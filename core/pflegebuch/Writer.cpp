// The writer of the exchange file: the current Version, one machine or check per line, so that
// a file stays readable in a text editor and a version control shows a changed check as one
// changed line. Every field is written, absent values as null; texts and numbers through
// nlohmann/json, which escapes and writes the shortest digits that read back as the same double.
#include <cmath>
#include <nlohmann/json.hpp>

#include "Exchange.hpp"

namespace kolvaron::pflegebuch {

namespace {

// Builds the JSON text by appending to one string that all the functions here share by reference.
// A Line stands for one open object: it writes the opening brace when made, a comma before each
// later key, and the closing brace when destroyed. AppendMachine and AppendCheck put their fields
// through it in a fixed order, and WriteList sets the resulting objects one below the other.
// Because braces follow object lifetimes, a nested Line must end before its outer one writes
// again.
class Line {
  public:
    explicit Line(std::string& out) : out_(out) { out_ += '{'; }
    ~Line() { out_ += '}'; }

    // Must be followed by exactly one value; the comma goes before a key, so the last field leaves
    // none behind.
    void Key(std::string_view name) {
        if (!first_) out_ += ", ";
        first_ = false;
        out_ += '"';
        out_ += name;  // the format's names need no escape
        out_ += "\": ";
    }
    void Text(std::string_view name, const std::string& value) {
        Key(name);
        // Indent -1 keeps the value on one line, and line breaks inside the text are escaped.
        // UTF-8 stays unescaped, and invalid bytes become U+FFFD where the default handler would
        // throw.
        out_ +=
            nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    void Number(std::string_view name, double value) {
        Key(name);
        // Whole numbers as whole numbers: 1000, not 1000.0.
        if (std::fabs(value) < 0x1p53 && value == std::floor(value))
            out_ += std::to_string(static_cast<long long>(value));
        else
            out_ += nlohmann::json(value).dump();
    }
    void Number(std::string_view name, const std::optional<double>& value) {
        if (value)
            Number(name, *value);
        else
            Null(name);
    }
    void Flag(std::string_view name, bool value) {
        Key(name);
        out_ += value ? "true" : "false";
    }
    void When(std::string_view name, const Time& value) {
        Key(name);
        out_ += '"';
        // Digits, signs, colons, points, T and Z need no escaping.
        out_ += FormatTime(value);
        out_ += '"';
    }
    void Null(std::string_view name) {
        Key(name);
        out_ += "null";
    }
    // A nested object written by write, or null when absent.
    template <typename T, typename Write>
    void Object(std::string_view name, const std::optional<T>& value, Write write) {
        if (!value) {
            Null(name);
            return;
        }
        Key(name);
        // Made after the key, since its constructor writes the brace at once; it closes when this
        // function returns, after write has added the fields.
        Line inner(out_);
        write(inner, *value);
    }
    std::string& out() { return out_; }

  private:
    std::string& out_;
    bool first_ = true;
};

void AppendMachine(std::string& out, const Machine& m) {
    Line line(out);
    line.Text("id", m.id);
    line.Text("Name", m.Name);
    line.Text("Nummer", m.Nummer);
    line.Text("Kuehlschmierstoff", m.Kuehlschmierstoff);
    line.Text("Verantwortlich", m.Verantwortlich);
    line.Number("Behaeltervolumen", m.Behaeltervolumen);
    line.Number("Sollkonzentration", m.Sollkonzentration);
    line.Number("Toleranz", m.Toleranz);
    line.Number("Refraktometerfaktor", m.Refraktometerfaktor);
    line.Number("pHMin", m.pHMin);
    line.Number("pHMax", m.pHMax);
    line.Number("pHErstbefuellung", m.pHErstbefuellung);
    line.Key("Intervalle");
    {
        // The block ends this Line before "archiviert" is written; without it that key would land
        // inside the still open Intervalle object.
        Line intervals(line.out());
        intervals.Number("Sichtpruefung", m.Intervalle.Sichtpruefung);
        intervals.Number("Konzentration", m.Intervalle.Konzentration);
        intervals.Number("pH", m.Intervalle.pH);
        intervals.Number("Nitrit", m.Intervalle.Nitrit);
    }
    line.Flag("archiviert", m.archiviert);
    line.When("geaendert", m.geaendert);
}

// The optional groups go through Object, which calls the lambda with the inner Line only if the
// group is present; otherwise the key gets null.
void AppendCheck(std::string& out, const Check& c) {
    Line line(out);
    line.Text("id", c.id);
    line.Text("Maschine", c.Maschine);
    line.When("Zeitpunkt", c.Zeitpunkt);
    line.Text("Pruefer", c.Pruefer);
    line.Object("Sichtpruefung", c.Sichtpruefung, [](Line& visual, const auto& v) {
        visual.Flag("auffaellig", v.auffaellig);
        visual.Text("Bemerkung", v.Bemerkung);
    });
    line.Object("Refraktometer", c.Refraktometer, [](Line& reading, const auto& r) {
        reading.Number("Ablesung", r.Ablesung);
        reading.Number("Faktor", r.Faktor);
        reading.Flag("verduennt", r.verduennt);
    });
    line.Number("Konzentration", c.Konzentration);
    line.Number("pH", c.pH);
    line.Number("Nitrit", c.Nitrit);
    line.Number("Nitrat", c.Nitrat);
    line.Number("Haerte", c.Haerte);
    line.Number("Keimzahl", c.Keimzahl);
    line.Object("Nachfuellung", c.Nachfuellung, [](Line& refill, const auto& n) {
        refill.Number("Liter", n.Liter);
        refill.Number("Mischkonzentration", n.Mischkonzentration);
    });
    line.Text("Bemerkung", c.Bemerkung);
    line.When("geaendert", c.geaendert);
}

template <typename Item, typename Write>
void WriteList(std::string& out, std::string_view name, const std::vector<Item>& items,
               Write write) {
    out += "  \"";
    out += name;
    out += "\": [";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator precedes each item, so there is no trailing comma. Two items give "[", two
        // indented lines with a comma between them, and "]" on its own line; an empty list stays
        // "[]".
        out += i == 0 ? "\n    " : ",\n    ";
        write(out, items[i]);
    }
    out += items.empty() ? "]" : "\n  ]";
}

}  // namespace

// Gives the same object text as in the whole file, without indentation, comma or line break.
std::string WriteMachine(const Machine& machine) {
    std::string out;
    AppendMachine(out, machine);
    return out;
}

std::string WriteCheck(const Check& check) {
    std::string out;
    AppendCheck(out, check);
    return out;
}

std::string WriteCareRecord(const CareRecord& record) {
    std::string out;
    // Only an estimate to save reallocations: 10 machines and 100 checks reserve 54256 bytes, and
    // longer texts still grow the string.
    out.reserve(256 + 600 * record.Maschinen.size() + 480 * record.Pruefungen.size());
    out += "{\n  \"Format\": \"";
    out += FormatName;
    out += "\",\n  \"Version\": ";
    out += std::to_string(CurrentVersion);
    out += ",\n";
    WriteList(out, "Maschinen", record.Maschinen, AppendMachine);
    // WriteList ends without a comma or line break, so the caller joins the two lists.
    out += ",\n";
    WriteList(out, "Pruefungen", record.Pruefungen, AppendCheck);
    out += "\n}\n";
    return out;
}

}  // namespace kolvaron::pflegebuch
