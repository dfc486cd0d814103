// The care record's command: the file read within its size limit, the core's reader and rules,
// and the findings as text for a person or as one JSON object for a program. Exit status 4 when
// any machine has a Warnung or Grenzwert, so that a scheduled job can alert.
#include "Pflegebuch.hpp"

#include <cerrno>
#include <nlohmann/json.hpp>

#include "Exchange.hpp"
#include "Findings.hpp"
#include "Io.hpp"
#include "LocaleName.hpp"
#include "PflegebuchFile.hpp"
#include "Report.hpp"
#include "Streams.hpp"

namespace kolvaron::cli {

using namespace kolvaron::pflegebuch;

const char* const PflegebuchSynopsis =
    "        kolvaron-cli [OPTIONEN] --pflegebuch DATEI [--stichtag JJJJ-MM-TT]\n";

const char* const PflegebuchHelp =
    "  --pflegebuch DATEI\n"
    "                  das Pflegebuch DATEI lesen und je Maschine, die nicht\n"
    "                  archiviert ist, Zustand, letzte Werte und Befunde ausgeben\n"
    "                  (mit --json als ein JSON-Objekt); Aufbau der Datei:\n"
    "                  docs/pflegebuch.md\n"
    "  --stichtag JJJJ-MM-TT\n"
    "                  Befunde zu diesem Tag statt zu heute\n";

namespace {

// The tool's statuses for this command beyond Report.hpp's: sysexits.h's EX_DATAERR for a file
// that is no valid care record, and one for findings that need someone's attention.
constexpr int NeedsAttention = 4;
constexpr int DataError = 65;

int Fail(int status, const std::string& message) {
    WriteMessage(io::Err, "kolvaron-cli: " + message + "\n");
    return status;
}

// A text from the file, safe for a terminal: control characters (a line break, an escape
// sequence) become spaces.
std::string Shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += ' ';  // U+0080 to U+009F, the C1 controls
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The reasons a file is not found or not readable, which the streams' texts do not need.
std::string FileErrorText(int error) {
    if (error == ENOENT) return "Datei oder Ordner nicht gefunden";
    if (error == EACCES) return "keine Berechtigung";
    return io::ErrorText(error);
}

std::string Number(float value, const NumberFormat& format) {
    return FormatNumberText(value, format);
}

void AppendText(std::string& out, const std::vector<MachineFindings>& all, Date stichtag,
                const NumberFormat& format) {
    out += "Pflegebuch zum " + FormatDate(stichtag) + "\n";
    if (all.empty()) out += "\nKeine Maschine, die nicht archiviert ist.\n";
    // Labels padded to one column; the widths count characters, not bytes.
    static constexpr const char* Labels[] = {"Sichtprüfung   ", "Konzentration  ",
                                             "pH-Wert        ", "Nitrit         "};
    for (const MachineFindings& m : all) {
        out += "\n" + Shown(m.machine->Name);
        if (!m.machine->Nummer.empty()) out += " (Nr. " + Shown(m.machine->Nummer) + ")";
        out += ": ";
        out += StatusName(m.status);
        out += '\n';
        for (std::size_t k = 0; k < KindCount; ++k) {
            const Latest& latest = m.latest[k];
            out += "  ";
            out += Labels[k];
            if (!latest.check) {
                out += "noch nie geprüft\n";
                continue;
            }
            out += FormatDate(latest.check->Zeitpunkt.localDate()) + "  ";
            switch (static_cast<Kind>(k)) {
                case Kind::Sichtpruefung:
                    out += latest.hundredths != 0 ? "auffällig" : "unauffällig";
                    break;
                case Kind::Konzentration:
                    out += FigureText(latest.hundredths, format) + " %";
                    break;
                case Kind::pH:
                    out += FigureText(latest.hundredths, format);
                    break;
                case Kind::Nitrit:
                    out += FigureText(latest.hundredths, format) + " mg/l";
                    break;
            }
            out += '\n';
        }
        for (const Finding& f : m.findings) {
            const std::string_view severity = SeverityName(f.severity);
            out += "  ";
            out += severity;
            out += ": " + Shown(FindingText(f, format)) + "\n";
            if (f.refill) {
                // The refill amount is the user's: the calculation with everything else filled in.
                out += std::string(4 + severity.size(), ' ') +
                       "Nachfüllung berechnen: kolvaron-cli " +
                       Number(f.refill->Behaeltervolumen, format) + " NACHFUELLMENGE " +
                       Number(f.refill->Sollkonzentration, format) + " " +
                       Number(f.refill->Istkonzentration, format) + "\n";
            }
        }
    }
}

void AppendJson(std::string& out, const std::vector<MachineFindings>& all, Date stichtag,
                const NumberFormat& format) {
    nlohmann::ordered_json machines = nlohmann::ordered_json::array();
    for (const MachineFindings& m : all) {
        nlohmann::ordered_json findings = nlohmann::ordered_json::array();
        for (const Finding& f : m.findings)
            findings.push_back({{"Art", SeverityName(f.severity)},
                                {"Pruefung", KindName(f.kind)},
                                {"Text", FindingText(f, format)}});
        machines.push_back({{"id", m.machine->id},
                            {"Name", m.machine->Name},
                            {"Status", StatusName(m.status)},
                            {"Befunde", std::move(findings)}});
    }
    const nlohmann::ordered_json answer = {{"Stichtag", FormatDate(stichtag)},
                                           {"Maschinen", std::move(machines)}};
    out += answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out += '\n';
}

}  // namespace

std::optional<std::string> TakePflegebuchOption(const std::vector<std::string>& args,
                                                std::size_t& i, PflegebuchOptions& options) {
    const std::string& a = args[i];
    for (const auto& [name, target] :
         {std::pair{std::string_view("--pflegebuch"), &options.file},
          std::pair{std::string_view("--stichtag"), &options.stichtag}}) {
        const bool joined = a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=';
        if (a != name && !joined) continue;
        if (!joined && ++i == args.size())
            return std::string(name) +
                   (target == &options.file ? " braucht eine Datei" : " braucht ein Datum");
        *target = joined ? a.substr(name.size() + 1) : args[i];
        if (target == &options.stichtag && !ParseDate(*options.stichtag))
            return "--stichtag erwartet ein Datum JJJJ-MM-TT, erhalten: " +
                   ShownName(*options.stichtag);
        return std::string();
    }
    return std::nullopt;
}

int RunPflegebuch(const PflegebuchOptions& options, const NumberFormat& format, bool json) {
    const Date stichtag = options.stichtag ? *ParseDate(*options.stichtag) : Today();
    const std::string& path = *options.file;
    std::string text;
    int error = 0;
    switch (ReadWholeFile(path, MaxFileBytes, text, error)) {
        case FileRead::Ok:
            break;
        case FileRead::TooLarge:
            return Fail(DataError,
                        ShownName(path) + ": " +
                            FillText(TextId::DateiZuGross, {std::to_string(MaxFileMebibytes)}));
        case FileRead::Failed:
            return Fail(IoFailed,
                        ShownName(path) + " kann nicht gelesen werden: " + FileErrorText(error));
    }
    ReadResult read = ReadCareRecord(text);
    if (!read.record) return Fail(DataError, ShownName(path) + ": " + read.error.Message());
    // The text is of no more use: its memory goes before the findings take theirs.
    std::string().swap(text);

    const std::vector<MachineFindings> all = Evaluate(*read.record, stichtag);
    Output out(io::Out);
    if (json)
        AppendJson(out.buffer(), all, stichtag, format);
    else
        AppendText(out.buffer(), all, stichtag, format);
    if (!out.Flush())
        return Fail(IoFailed, "Schreiben auf die Standardausgabe fehlgeschlagen: " +
                                  io::ErrorText(out.error()));
    for (const MachineFindings& m : all)
        if (m.status == Status::Warnung || m.status == Status::Grenzwert) return NeedsAttention;
    return Ok;
}

}  // namespace kolvaron::cli
