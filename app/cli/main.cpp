// kolvaron-cli: the refill calculation for scripts and bulk checks. It takes the four texts as a
// user would type them into the window and prints what the window would show.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Arguments.hpp"
#include "Catalogue.hpp"
#include "Io.hpp"
#include "Pflegebuch.hpp"
#include "RegionSeparators.hpp"
#include "Report.hpp"
#include "ShownName.hpp"
#include "Streams.hpp"
#include "Translation.hpp"

using namespace kolvaron;
using namespace kolvaron::cli;

namespace {

// The language of every text this run writes: German unless --sprache chooses another. Never
// taken from the environment: callers rely on German output under any LANG.
Language language = Language::de;

// What the options set, before anything is read or calculated.
struct Settings {
    std::optional<std::string> localeName;
    std::optional<std::string> factorText;
    AnswerOptions options;
    bool json = false, batch = false;
    PflegebuchOptions pflegebuch;
};

// What an option does: sets something, or answers at once (its text written, nothing else done).
enum class Effect { Set, Help, Version };

// kolvaron-cli's options, in the order --help lists them. An option with a value takes it as
// the next argument or after "=" (--locale de_CH, --locale=de_CH); one without takes neither.
// A new option is one row here, its texts in texts/kolvaron.pot and a field in Settings.
struct Option {
    std::string_view name;
    std::optional<TextId> value;    // the value's name in --help (NAME); none for a flag
    std::optional<TextId> missing;  // the message when the value is missing
    TextId help;                    // its description in --help, one line per \n
    Effect effect;
    void (*set)(Settings&, const std::string& value);
};

const Option Options[] = {
    {"--locale", TextId::Cli_Value_Name, TextId::Cli_Usage_NeedsName, TextId::Cli_Help_Locale,
     Effect::Set, [](Settings& s, const std::string& v) { s.localeName = v; }},
    {"--json",
     {},
     {},
     TextId::Cli_Help_Json,
     Effect::Set,
     [](Settings& s, const std::string&) { s.json = true; }},
    {"--batch",
     {},
     {},
     TextId::Cli_Help_Batch,
     Effect::Set,
     [](Settings& s, const std::string&) { s.batch = true; }},
    {"--plan",
     {},
     {},
     TextId::Cli_Help_Plan,
     Effect::Set,
     [](Settings& s, const std::string&) { s.options.plan = true; }},
    {"--refraktometer", TextId::Cli_Value_Factor, TextId::Cli_Usage_NeedsFactor,
     TextId::Cli_Help_Refractometer, Effect::Set,
     [](Settings& s, const std::string& v) { s.factorText = v; }},
    {"--pflegebuch", TextId::Cli_Value_File, TextId::Cli_Usage_NeedsFile,
     TextId::Cli_Help_Pflegebuch, Effect::Set,
     [](Settings& s, const std::string& v) { s.pflegebuch.file = v; }},
    {"--stichtag", TextId::Cli_Value_Date, TextId::Cli_Usage_NeedsDate, TextId::Cli_Help_Stichtag,
     Effect::Set, [](Settings& s, const std::string& v) { s.pflegebuch.stichtag = v; }},
    // Taken before the other options (LanguageOf), so that their messages are in it too.
    {"--sprache", TextId::Cli_Value_Language, TextId::Cli_Usage_NeedsLanguage,
     TextId::Cli_Help_Language, Effect::Set, [](Settings&, const std::string&) {}},
    {"--help", {}, {}, TextId::Cli_Help_Help, Effect::Help, nullptr},
    {"--version", {}, {}, TextId::Cli_Help_Version, Effect::Version, nullptr},
};

// Where an option's description starts in --help; a longer option name stands on its own line.
constexpr std::size_t HelpColumn = 18;

std::string HelpText() {
    // Where the regional format comes from when no --locale is given.
#ifdef _WIN32
    const std::string_view formatSource = Text(TextId::Cli_Help_FormatSource_Windows, language);
#else
    const std::string_view formatSource = Text(TextId::Cli_Help_FormatSource_Posix, language);
#endif
    const std::string lineCap = std::to_string(LineReader::LineCap);
    const std::string format = FormatDescriptionFile();
    std::string text(Text(TextId::Cli_Help_Synopsis, language));
    text += Text(TextId::Cli_Help_Synopsis_Pflegebuch, language);
    text += '\n';
    text += Text(TextId::Cli_Help_Intro, language);
    text += '\n';
    for (const Option& option : Options) {
        std::string head = "  ";
        head += option.name;
        if (option.value) {
            head += ' ';
            head += Text(*option.value, language);
        }
        text += head;
        if (head.size() + 2 <= HelpColumn)
            text.append(HelpColumn - head.size(), ' ');
        else
            text += '\n' + std::string(HelpColumn, ' ');
        const std::string description = Formatted(
            option.help, {{"Quelle", formatSource}, {"Grenze", lineCap}, {"Aufbau", format}},
            language);
        for (const char c : description) {
            text += c;
            if (c == '\n') text.append(HelpColumn, ' ');
        }
        text += '\n';
    }
    text += '\n';
    text += Text(TextId::Cli_Help_ExitStatus, language);
    text += Text(TextId::Cli_Help_ExitStatus_Pflegebuch, language);
    return text;
}

// Says on standard error what failed. When even that write fails, no one is left to tell:
// the status still says it.
int Fail(int status, const std::string& message) {
    WriteMessage(io::Err, "kolvaron-cli: " + Translated(message, language) + "\n");
    return status;
}

int WriteFailed(int error) {
    return Fail(IoFailed,
                Formatted(TextId::Stream_WriteFailed, {{"Ursache", io::ErrorText(error)}}));
}

int UsageError(const std::string& why) {
    // The synopsis only: the whole help would bury the one line that says what was wrong.
    std::string text = "kolvaron-cli: " + Translated(why, language) + "\n\n";
    text += Text(TextId::Cli_Help_Synopsis, language);
    text += Text(TextId::Cli_Usage_More, language);
    text += '\n';
    return WriteMessage(io::Err, text) ? Usage : IoFailed;
}

int WriteOut(const std::string& text) {
    Output out(io::Out);
    out.buffer() = text;
    return out.Flush() ? Ok : WriteFailed(out.error());
}

// The fields between tabs; only the first four are kept, all are counted.
std::size_t SplitFields(std::string_view line, std::string_view (&fields)[4]) {
    std::size_t count = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (count < 4) fields[count] = line.substr(0, tab);
        ++count;
        if (tab == std::string_view::npos) return count;
        line.remove_prefix(tab + 1);
    }
}

int RunBatch(const NumberFormat& format, const AnswerOptions& options) {
    Output out(io::Out);
    // Answers wait in the buffer only while more input is at hand. Before a read that may wait
    // they go out, so a program that talks to this one line by line gets each answer at once.
    LineReader in(io::In, [&] { return !out.pending() || io::ReadyToRead(io::In) || out.Flush(); });
    // One answer for all lines: it keeps no memory of its own from line to line.
    Answer answer;
    unsigned long long lineNumber = 0;
    for (;;) {
        switch (in.Next()) {
            case LineReader::Status::End:
                return out.Flush() ? Ok : WriteFailed(out.error());
            case LineReader::Status::Stopped:
                return WriteFailed(out.error());
            case LineReader::Status::ReadFailed: {
                // What was answered goes out first, so the output shows where reading stopped.
                const int status = out.Flush() ? IoFailed : WriteFailed(out.error());
                const std::string lines = std::to_string(lineNumber);
                Fail(status,
                     FormattedPlural(TextId::Stream_ReadFailed, lineNumber,
                                     {{"Zeilen", lines}, {"Ursache", io::ErrorText(in.error())}}));
                return IoFailed;
            }
            case LineReader::Status::TooLong:
                AppendLineTooLongError(out.buffer(), ++lineNumber, in.length(), LineReader::LineCap,
                                       language);
                break;
            case LineReader::Status::Line: {
                ++lineNumber;
                std::string_view fields[4];
                const std::size_t count = SplitFields(in.line(), fields);
                if (count != 4) {
                    AppendFieldCountError(out.buffer(), lineNumber, count, language);
                } else {
                    Calculate({fields[0], fields[1], fields[2], fields[3]}, format, options,
                              answer);
                    AppendJsonAnswer(out.buffer(), answer, format, options);
                }
                break;
            }
        }
        if (!out.FlushWhenFull()) return WriteFailed(out.error());
    }
}

const Option* FindOption(std::string_view name) {
    for (const Option& option : Options)
        if (option.name == name) return &option;
    return nullptr;
}

// The value of the last --sprache among the options, walked as Run walks them; none without one.
std::optional<std::string> LanguageArgument(const std::vector<std::string>& args) {
    std::optional<std::string> found;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") break;
        if (!a.starts_with("--")) continue;
        const std::size_t equals = a.find('=');
        const Option* option = FindOption(std::string_view(a).substr(0, equals));
        if (!option || !option->value) continue;
        std::string value;
        if (equals != std::string::npos)
            value = a.substr(equals + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            break;  // the missing value is the option loop's to report
        if (option->name == "--sprache") found = value;
    }
    return found;
}

int Run(int argc, char** argv) {
    const std::vector<std::string> args = Arguments(argc, argv);
    if (const std::optional<std::string> code = LanguageArgument(args)) {
        const std::optional<Language> chosen = LanguageFromCode(*code);
        if (!chosen)
            return UsageError(
                Formatted(TextId::Cli_Usage_UnknownLanguage, {{"Name", ShownName(*code)}}));
        language = *chosen;
    }

    Settings settings;
    bool optionsEnded = false;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Negative numbers such as -5 are inputs, not options: only "--" starts an option.
        if (optionsEnded || !a.starts_with("--")) {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = a.find('=');
        const Option* option = FindOption(std::string_view(a).substr(0, equals));
        // "=" only after an option that takes a value: --json=1 is no option this tool knows.
        if (!option || (equals != std::string::npos && !option->value))
            return UsageError(
                Formatted(TextId::Cli_Usage_UnknownOption, {{"Option", ShownName(a)}}));
        std::string value;
        if (option->value) {
            if (equals != std::string::npos) {
                value = a.substr(equals + 1);
            } else {
                if (++i == args.size())
                    return UsageError(Formatted(*option->missing, {{"Option", option->name}}));
                value = args[i];
            }
        }
        switch (option->effect) {
            case Effect::Help:
                return WriteOut(HelpText());
            case Effect::Version:
                return WriteOut(std::string("kolvaron-cli ") + KOLVARON_VERSION + "\n");
            case Effect::Set:
                option->set(settings, value);
                break;
        }
    }
    AnswerOptions& options = settings.options;
    options.language = language;
    const std::optional<std::string>& localeName = settings.localeName;
    const std::optional<std::string>& factorText = settings.factorText;
    const bool json = settings.json, batch = settings.batch;

    NumberFormat format;
    if (!localeName) {
        format = UserNumberFormat();
    } else {
        const std::string& name = *localeName;
        switch (ClassifyLocaleName(name)) {
            case LocaleNameKind::Invalid:
                return UsageError(
                    Formatted(TextId::Cli_Usage_InvalidLocale, {{"Name", ShownName(name)}}));
            case LocaleNameKind::C:
            case LocaleNameKind::Regional: {
                auto region = RegionNumberFormat(name);
                if (!region)
                    return UsageError(
                        Formatted(TextId::Cli_Usage_UnknownRegion, {{"Name", ShownName(name)}}));
                format = std::move(*region);
                break;
            }
        }
    }

    // The factor is read in the regional format, so only once the format is known.
    if (factorText) {
        options.refractometerFactor = ReadRefractometerFactor(*factorText, format);
        if (!options.refractometerFactor)
            return UsageError(
                Formatted(TextId::Cli_Usage_FactorReceived,
                          {{"Meldung", RefractometerFactorRefusal(*factorText, format)},
                           {"Faktor", ShownName(*factorText)}}));
    }

    if (settings.pflegebuch.file || settings.pflegebuch.stichtag) {
        const bool inputs = batch || options.plan || factorText || !positional.empty();
        if (const auto wrong = PflegebuchUsageError(settings.pflegebuch, inputs))
            return UsageError(*wrong);
        return RunPflegebuch(settings.pflegebuch, format, json, language);
    }
    if (batch) {
        if (!positional.empty())
            return UsageError(std::string(Text(TextId::Cli_Usage_BatchArguments)));
        return RunBatch(format, options);
    }
    if (positional.size() != 4)
        return UsageError(Formatted(TextId::Cli_Usage_InputCount,
                                    {{"Anzahl", std::to_string(positional.size())}}));

    const InputTexts texts{positional[0], positional[1], positional[2], positional[3]};
    Output out(io::Out);
    std::string err;
    const int status = AppendCalculation(out.buffer(), err, texts, format, options, json);
    if (!out.Flush()) return WriteFailed(out.error());
    if (!err.empty() && !WriteMessage(io::Err, err)) return IoFailed;
    return status;
}

}  // namespace

namespace {

// An allocation that fails throws std::bad_alloc, and the throw itself needs memory: the C++
// run-time's own spare pool for it is taken at start-up and is missing when memory was short
// even then, and a throw without memory ends the program in std::terminate (status 134, no
// word). So a spare block is kept here: the first failed allocation inside main frees it for
// the throw, which main catches. Before main (this file's global strings are made then) no
// one could catch it, and should memory run out again after the spare is gone, the message is
// written without allocating anything and the program ends with the same status.
void* memorySpare = nullptr;
bool mainCatches = false;

void OnAllocationFailed() {
    if (mainCatches && memorySpare != nullptr) {
        std::free(memorySpare);
        memorySpare = nullptr;
        throw std::bad_alloc();
    }
    const std::string_view text = Text(TextId::Cli_OutOfMemory, language);
    std::fputs("kolvaron-cli: ", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    std::_Exit(InternalError);
}

struct MemoryGuard {
    MemoryGuard() {
        memorySpare = std::malloc(16 * 1024);
        std::set_new_handler(OnAllocationFailed);
    }
};

// Before every other global object of the program, whichever file it is in.
__attribute__((init_priority(101))) const MemoryGuard memoryGuard;

}  // namespace

int main(int argc, char** argv) {
    io::GuardStandardStreams();
    // No failure ends the run without a word: what the checks above do not catch is said here.
    try {
        mainCatches = true;
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail(InternalError, std::string(Text(TextId::Cli_OutOfMemory)));
    } catch (const std::exception& e) {
        return Fail(InternalError, Formatted(TextId::Cli_InternalError, {{"Ursache", e.what()}}));
    }
}
