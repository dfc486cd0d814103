// kolvaron-cli: the refill calculation for scripts and bulk checks. It takes the four texts as a
// user would type them into the window and prints what the window would show.
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Console.hpp"
#include "RegionalFormat.hpp"
#include "Report.hpp"

using namespace kolvaron;

namespace {

constexpr const char* UsageText =
    "Aufruf: kolvaron-cli [--locale NAME] [--json] BEHAELTER NACHFUELLMENGE SOLL IST\n"
    "        kolvaron-cli [--locale NAME] --batch < DATEI\n"
    "\n"
    "Berechnet die Nachfüllung eines Kühlschmierstoffbehälters mit dem Tavelo 3.\n"
    "  BEHAELTER       Gesamtmenge des Behälters in Litern\n"
    "  NACHFUELLMENGE  benötigte Nachfüllmenge in Litern\n"
    "  SOLL, IST       Soll- und gemessene Istkonzentration in Prozent\n"
    "Zahlen werden im regionalen Format gelesen und geschrieben (z. B. 12,5 bei de_DE).\n"
    "\n"
    "  --locale NAME   regionales Zahlenformat von NAME (z. B. de_DE, en_US) statt des\n"
    "                  Formats der Benutzereinstellungen (LC_ALL, LC_NUMERIC, LANG)\n"
    "  --json          Ergebnis als JSON-Objekt\n"
    "  --batch         Zeilen mit vier durch Tabulatoren getrennten Eingaben von der\n"
    "                  Standardeingabe lesen, je Zeile ein JSON-Objekt ausgeben\n"
    "  --help          diese Hilfe\n"
    "  --version       Versionsangabe\n"
    "\n"
    "Rückgabewert: 0 berechnet, 1 Eingabefehler, 2 Rechenfehler, 3 Überlaufgefahr,\n"
    "64 falscher Aufruf.\n";

int UsageError(const std::string& why) {
    std::cerr << "kolvaron-cli: " << why << "\n\n" << UsageText;
    return cli::Usage;
}

int RunBatch(const NumberFormat& format) {
    std::ios::sync_with_stdio(false);
    std::string line, out;
    unsigned long long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // files from Windows
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            fields.emplace_back(std::string_view(line).substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (fields.size() != 4) {
            out += cli::LineErrorJson(lineNumber, fields.size());
        } else {
            const std::string_view texts[4] = {fields[0], fields[1], fields[2], fields[3]};
            out += cli::Calculate(texts, format, true).out;
        }
        if (out.size() > (1 << 16)) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out << std::flush;
    return std::cout ? cli::Ok : cli::InputFailed;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareConsoleStreams();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    std::optional<QString> localeName;
    bool json = false, batch = false, optionsEnded = false;
    std::vector<std::string> positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Negative numbers such as -5 are inputs, not options: only "--" starts an option.
        if (optionsEnded || !a.startsWith("--")) {
            positional.push_back(a.toStdString());
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--batch") {
            batch = true;
        } else if (a == "--help") {
            std::cout << UsageText;
            return cli::Ok;
        } else if (a == "--version") {
            std::cout << "kolvaron-cli " << KOLVARON_VERSION << "\n";
            return cli::Ok;
        } else if (a == "--locale" || a.startsWith("--locale=")) {
            if (a == "--locale") {
                if (++i == args.size()) return UsageError("--locale braucht einen Namen");
                localeName = args[i];
            } else {
                localeName = a.mid(9);
            }
        } else {
            return UsageError("unbekannte Option " + a.toStdString());
        }
    }

    NumberFormat format = SystemNumberFormat();
    if (localeName) {
        const QLocale locale(*localeName);
        const bool isC = *localeName == "C" || *localeName == "POSIX";
        if (locale.language() == QLocale::C && !isC)
            return UsageError("unbekannte Region " + localeName->toStdString());
        format = NumberFormatFor(locale);
    }

    if (batch) {
        if (!positional.empty())
            return UsageError("--batch liest die Eingaben von der Standardeingabe");
        return RunBatch(format);
    }
    if (positional.size() != 4)
        return UsageError("vier Eingaben erwartet, erhalten: " + std::to_string(positional.size()));

    const std::string_view texts[4] = {positional[0], positional[1], positional[2], positional[3]};
    const cli::Report report = cli::Calculate(texts, format, json);
    std::cout << report.out;
    std::cerr << report.err;
    return report.status;
}
