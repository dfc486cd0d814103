// The care record's command: the file read within its size limit, the core's reader and rules,
// and the findings as text for a person or as one JSON object for a program. Exit status 4 when
// any machine has a Warnung or Grenzwert, so that a scheduled job can alert.
#include "Pflegebuch.hpp"

#include <cerrno>

#include "Answers.hpp"
#include "Catalogue.hpp"
#include "Exchange.hpp"
#include "Findings.hpp"
#include "Io.hpp"
#include "PflegebuchFile.hpp"
#include "Report.hpp"
#include "ShownName.hpp"
#include "ShownText.hpp"
#include "Streams.hpp"
#include "Translation.hpp"

namespace kolvaron::cli {

using namespace kolvaron::pflegebuch;

namespace {

// The language of this run's texts (--sprache), set once when it starts.
Language shownLanguage = Language::de;

// The tool's statuses for this command beyond Report.hpp's: sysexits.h's EX_DATAERR for a file
// that is no valid care record, and one for findings that need someone's attention.
constexpr int NeedsAttention = 4;
constexpr int DataError = 65;

int Fail(int status, const std::string& message) {
    WriteMessage(io::Err, "kolvaron-cli: " + message + "\n");
    return status;
}

// A text from the file, safe for a terminal: what a terminal would act on (a line break, an
// escape sequence) is written as an escape, as every other value from outside is.
std::string Shown(std::string_view text) { return EscapedText(text); }

// The reasons a file is not found or not readable, which the streams' texts do not need.
std::string FileErrorText(int error) {
    if (error == ENOENT) return std::string(Text(TextId::Cli_Pflegebuch_NotFound, shownLanguage));
    if (error == EACCES)
        return std::string(Text(TextId::Cli_Pflegebuch_NoPermission, shownLanguage));
    return io::ErrorText(error);
}

std::string_view StatusText(Status status) {
    constexpr TextId texts[] = {TextId::Pflegebuch_Status_InOrder, TextId::Pflegebuch_Status_Note,
                                TextId::Pflegebuch_Status_Warning, TextId::Pflegebuch_Status_Limit};
    return Text(texts[static_cast<std::size_t>(status)], shownLanguage);
}

std::string_view SeverityText(Severity severity) {
    constexpr TextId texts[] = {TextId::Pflegebuch_Status_Limit, TextId::Pflegebuch_Status_Warning,
                                TextId::Pflegebuch_Status_Note};
    return Text(texts[static_cast<std::size_t>(severity)], shownLanguage);
}

std::string Number(float value, const NumberFormat& format) {
    return FormatNumberText(value, format);
}

void AppendText(std::string& out, const std::vector<MachineFindings>& all, Date stichtag,
                const NumberFormat& format) {
    out += Formatted(TextId::Cli_Pflegebuch_Heading, {{"Stichtag", FormatDate(stichtag)}},
                     shownLanguage);
    out += '\n';
    if (all.empty()) {
        out += '\n';
        out += Text(TextId::Cli_Pflegebuch_NoMachines, shownLanguage);
        out += '\n';
    }
    // Labels padded to one column in the catalogue.
    static constexpr TextId Labels[] = {
        TextId::Cli_Pflegebuch_Latest_VisualCheck, TextId::Cli_Pflegebuch_Latest_Concentration,
        TextId::Cli_Pflegebuch_Latest_Ph, TextId::Cli_Pflegebuch_Latest_Nitrite};
    for (const MachineFindings& m : all) {
        const std::string name = Shown(m.machine->Name);
        const std::string_view status = StatusText(m.status);
        out += '\n';
        if (m.machine->Nummer.empty())
            out += Formatted(TextId::Cli_Pflegebuch_MachineNoNumber,
                             {{"Name", name}, {"Status", status}}, shownLanguage);
        else
            out += Formatted(
                TextId::Cli_Pflegebuch_Machine,
                {{"Name", name}, {"Nummer", Shown(m.machine->Nummer)}, {"Status", status}},
                shownLanguage);
        out += '\n';
        for (std::size_t k = 0; k < KindCount; ++k) {
            const Latest& latest = m.latest[k];
            out += "  ";
            out += Text(Labels[k], shownLanguage);
            if (!latest.check) {
                out += Text(TextId::Cli_Pflegebuch_Latest_Never, shownLanguage);
                out += '\n';
                continue;
            }
            out += FormatDate(latest.check->Zeitpunkt.localDate()) + "  ";
            const std::string value = FigureText(latest.hundredths, format);
            switch (static_cast<Kind>(k)) {
                case Kind::Sichtpruefung:
                    out += Text(latest.hundredths != 0 ? TextId::Cli_Pflegebuch_Latest_Remarkable
                                                       : TextId::Cli_Pflegebuch_Latest_Unremarkable,
                                shownLanguage);
                    break;
                case Kind::Konzentration:
                    out += Formatted(TextId::Cli_Pflegebuch_Latest_ConcentrationValue,
                                     {{"Wert", value}}, shownLanguage);
                    break;
                case Kind::pH:
                    out += value;
                    break;
                case Kind::Nitrit:
                    out += Formatted(TextId::Cli_Pflegebuch_Latest_NitriteValue, {{"Wert", value}},
                                     shownLanguage);
                    break;
            }
            out += '\n';
        }
        for (const Finding& f : m.findings) {
            const std::string_view severity = SeverityText(f.severity);
            out += "  ";
            out += severity;
            out += ": " + Shown(FindingText(f, format, shownLanguage)) + "\n";
            if (f.refill) {
                // The refill amount is the user's: the calculation with everything else filled in,
                // under the finding's text.
                out += std::string(4 + CharacterCount(severity), ' ');
                out += Formatted(TextId::Cli_Pflegebuch_Refill,
                                 {{"Behaelter", Number(f.refill->Behaeltervolumen, format)},
                                  {"Soll", Number(f.refill->Sollkonzentration, format)},
                                  {"Ist", Number(f.refill->Istkonzentration, format)}},
                                 shownLanguage);
                out += '\n';
            }
        }
    }
}

}  // namespace

// In German, as every usage message: main.cpp writes it in the run's language.
std::optional<std::string> PflegebuchUsageError(const PflegebuchOptions& options, bool inputs) {
    if (!options.file) return std::string(Text(TextId::Cli_Usage_DateWithoutRecord));
    if (inputs) return std::string(Text(TextId::Cli_Usage_RecordAlone));
    if (options.stichtag && !ParseDate(*options.stichtag))
        return Formatted(TextId::Cli_Usage_BadDate, {{"Datum", ShownName(*options.stichtag)}});
    return std::nullopt;
}

int RunPflegebuch(const PflegebuchOptions& options, const NumberFormat& format, bool json,
                  Language language) {
    shownLanguage = language;
    const Date stichtag = options.stichtag ? *ParseDate(*options.stichtag) : Today();
    const std::string& path = *options.file;
    std::string text;
    int error = 0;
    switch (ReadWholeFile(path, MaxFileBytes, text, error)) {
        case FileRead::Ok:
            break;
        case FileRead::TooLarge:
            return Fail(DataError, ShownName(path) + ": " +
                                       Formatted(TextId::Pflegebuch_Read_FileTooLarge,
                                                 {{"Grenze", std::to_string(MaxFileMebibytes)}},
                                                 shownLanguage));
        case FileRead::Failed:
            return Fail(IoFailed,
                        ShownName(path) + " " +
                            Formatted(TextId::Cli_Pflegebuch_ReadFailed,
                                      {{"Ursache", FileErrorText(error)}}, shownLanguage));
    }
    ReadResult read = ReadCareRecord(text);
    if (!read.record) {
        // The core's reasons are German: turned over by their catalogue entries.
        ReadError& e = read.error;
        const std::string reason = Translated(e.reason, shownLanguage);
        return Fail(DataError,
                    ShownName(path) + ": " + (e.path.empty() ? reason : e.path + ": " + reason));
    }
    // The text is of no more use: its memory goes before the findings take theirs.
    std::string().swap(text);

    const std::vector<MachineFindings> all = Evaluate(*read.record, stichtag);
    Output out(io::Out);
    if (json)
        out.buffer() = FindingsJson(all, stichtag, format, shownLanguage) + '\n';
    else
        AppendText(out.buffer(), all, stichtag, format);
    if (!out.Flush())
        return Fail(IoFailed, Formatted(TextId::Stream_WriteFailed,
                                        {{"Ursache", io::ErrorText(out.error())}}, shownLanguage));
    for (const MachineFindings& m : all)
        if (m.status == Status::Warnung || m.status == Status::Grenzwert) return NeedsAttention;
    return Ok;
}

}  // namespace kolvaron::cli
