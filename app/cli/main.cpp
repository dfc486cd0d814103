// kolvaron-cli: the refill calculation for scripts and bulk checks. It takes the four texts as a
// user would type them into the window and prints what the window would show.
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Arguments.hpp"
#include "Io.hpp"
#include "LocaleName.hpp"
#include "RegionSeparators.hpp"
#include "Report.hpp"
#include "Streams.hpp"

using namespace kolvaron;
using namespace kolvaron::cli;

namespace {

// Where the regional format comes from when no --locale is given.
#ifdef _WIN32
const std::string FormatSource = "der Ländereinstellungen der Systemsteuerung";
#else
const std::string FormatSource = "der Benutzereinstellungen (LC_ALL, LC_NUMERIC, LANG)";
#endif

// Every line fits a console of 80 columns with the cursor at its end: 79 at most.
const std::string Synopsis =
    "Aufruf: kolvaron-cli [OPTIONEN] [--json] BEHAELTER NACHFUELLMENGE SOLL IST\n"
    "        kolvaron-cli [OPTIONEN] --batch < DATEI\n";

const std::string UsageText =
    Synopsis +
    "\n"
    "Berechnet die Nachfüllung eines Kühlschmierstoffbehälters mit dem Tavelo 3.\n"
    "  BEHAELTER       Gesamtmenge des Behälters in Litern\n"
    "  NACHFUELLMENGE  benötigte Nachfüllmenge in Litern\n"
    "  SOLL, IST       Soll- und gemessene Istkonzentration in Prozent\n"
    "Zahlen werden im regionalen Format gelesen und geschrieben (12,5 bei de_DE).\n"
    "\n"
    "  --locale NAME   regionales Zahlenformat von NAME statt des Formats\n"
    "                  " +
    FormatSource +
    ";\n"
    "                  NAME: Sprache[_REGION][.Zeichensatz][@Variante],\n"
    "                  z. B. de_DE oder de_CH.UTF-8, oder C bzw. POSIX\n"
    "  --json          Ergebnis als JSON-Objekt\n"
    "  --batch         Zeilen mit vier durch Tabulatoren getrennten Eingaben von der\n"
    "                  Standardeingabe lesen, je Zeile ein JSON-Objekt ausgeben;\n"
    "                  eine Zeile darf höchstens " +
    std::to_string(LineReader::LineCap) +
    " Bytes lang sein, eine längere\n"
    "                  ergibt einen Zeilenfehler\n"
    "  --plan          wenn eine Nachfüllung die Sollkonzentration nicht erreicht,\n"
    "                  einen Nachfüllplan dazu: Runden von je NACHFUELLMENGE Litern,\n"
    "                  jede mit der Mischkonzentration, die die Berechnung für die\n"
    "                  Konzentration im Behälter ergibt, unter 0,5 % mit 1 %, über\n"
    "                  15 % mit 15 %, bis das Ziel erreicht ist (höchstens 20\n"
    "                  Runden); dazu die kleinste Menge in ganzen Litern, nach deren\n"
    "                  Ablassen eine einzige Nachfüllung das Ziel erreicht\n"
    "  --refraktometer FAKTOR\n"
    "                  IST ist der Ablesewert des Refraktometers (°Brix); die\n"
    "                  Istkonzentration ist Ablesewert mal FAKTOR, auf zwei\n"
    "                  Nachkommastellen gerundet; FAKTOR größer als 0, höchstens 10,\n"
    "                  im regionalen Format; bei --batch für jede Zeile\n"
    "  --help          diese Hilfe\n"
    "  --version       Versionsangabe\n"
    "\n"
    "Rückgabewert: 0 berechnet, 1 Eingabefehler, 2 Rechenfehler, 3 Überlaufgefahr,\n"
    "64 falscher Aufruf, 70 interner Fehler, 74 Lese- oder Schreibfehler (etwa\n"
    "voller Datenträger, geschlossene Ein- oder Ausgabe, lesendes Programm beendet).\n";

// Says on standard error what failed. When even that write fails, no one is left to tell:
// the status still says it.
int Fail(int status, const std::string& message) {
    WriteMessage(io::Err, "kolvaron-cli: " + message + "\n");
    return status;
}

int WriteFailed(int error) {
    return Fail(IoFailed,
                "Schreiben auf die Standardausgabe fehlgeschlagen: " + io::ErrorText(error));
}

int UsageError(const std::string& why) {
    // The synopsis only: the whole help would bury the one line that says what was wrong.
    return WriteMessage(io::Err, "kolvaron-cli: " + why + "\n\n" + Synopsis +
                                     "Mehr sagt kolvaron-cli --help.\n")
               ? Usage
               : IoFailed;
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
                Fail(status, "Lesen der Standardeingabe fehlgeschlagen nach " +
                                 std::to_string(lineNumber) +
                                 " Zeilen: " + io::ErrorText(in.error()));
                return IoFailed;
            }
            case LineReader::Status::TooLong:
                AppendLineTooLongError(out.buffer(), ++lineNumber, in.length(),
                                       LineReader::LineCap);
                break;
            case LineReader::Status::Line: {
                ++lineNumber;
                std::string_view fields[4];
                const std::size_t count = SplitFields(in.line(), fields);
                if (count != 4) {
                    AppendFieldCountError(out.buffer(), lineNumber, count);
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

int Run(int argc, char** argv) {
    const std::vector<std::string> args = Arguments(argc, argv);

    std::optional<std::string> localeName;
    std::optional<std::string> factorText;
    AnswerOptions options;
    bool json = false, batch = false, optionsEnded = false;
    std::vector<std::string> positional;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Negative numbers such as -5 are inputs, not options: only "--" starts an option.
        if (optionsEnded || !a.starts_with("--")) {
            positional.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--batch") {
            batch = true;
        } else if (a == "--plan") {
            options.plan = true;
        } else if (a == "--refraktometer" || a.starts_with("--refraktometer=")) {
            if (a == "--refraktometer") {
                if (++i == args.size()) return UsageError("--refraktometer braucht einen Faktor");
                factorText = args[i];
            } else {
                factorText = a.substr(16);
            }
        } else if (a == "--help") {
            return WriteOut(UsageText);
        } else if (a == "--version") {
            return WriteOut(std::string("kolvaron-cli ") + KOLVARON_VERSION + "\n");
        } else if (a == "--locale" || a.starts_with("--locale=")) {
            if (a == "--locale") {
                if (++i == args.size()) return UsageError("--locale braucht einen Namen");
                localeName = args[i];
            } else {
                localeName = a.substr(9);
            }
        } else {
            return UsageError("unbekannte Option " + ShownName(a));
        }
    }

    NumberFormat format;
    if (!localeName) {
        format = UserNumberFormat();
    } else {
        const std::string& name = *localeName;
        switch (ClassifyLocaleName(name)) {
            case LocaleNameKind::Invalid:
                return UsageError(ShownName(name) +
                                  " ist kein Regionsname: erwartet "
                                  "Sprache[_REGION][.Zeichensatz][@Variante] wie de_DE oder "
                                  "de_DE.UTF-8, oder C bzw. POSIX");
            case LocaleNameKind::C:
            case LocaleNameKind::Regional: {
                auto region = RegionNumberFormat(name);
                if (!region) return UsageError("unbekannte Region " + ShownName(name));
                format = std::move(*region);
                break;
            }
        }
    }

    // The factor is read in the regional format, so only once the format is known.
    if (factorText) {
        options.refractometerFactor = ReadRefractometerFactor(*factorText, format);
        if (!options.refractometerFactor)
            return UsageError(RefractometerFactorRefusal(*factorText, format) +
                              " Erhalten: " + ShownName(*factorText));
    }

    if (batch) {
        if (!positional.empty())
            return UsageError("--batch liest die Eingaben von der Standardeingabe");
        return RunBatch(format, options);
    }
    if (positional.size() != 4)
        return UsageError("vier Eingaben erwartet, erhalten: " + std::to_string(positional.size()));

    const InputTexts texts{positional[0], positional[1], positional[2], positional[3]};
    Output out(io::Out);
    std::string err;
    const int status = AppendCalculation(out.buffer(), err, texts, format, options, json);
    if (!out.Flush()) return WriteFailed(out.error());
    if (!err.empty() && !WriteMessage(io::Err, err)) return IoFailed;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    io::GuardStandardStreams();
    // No failure ends the run without a word: what the checks above do not catch is said here.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail(InternalError, "nicht genug Arbeitsspeicher");
    } catch (const std::exception& e) {
        return Fail(InternalError, std::string("interner Fehler: ") + e.what());
    }
}
