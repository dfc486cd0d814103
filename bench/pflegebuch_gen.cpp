// Writes a care record file for the benchmarks: MACHINES machines with CHECKS weekly checks each
// (five years of weekly checks is 260), every kind measured, a reading instead of a concentration
// in every third check and a refill in every fifth, written by the core's own writer.
//   pflegebuch_gen MACHINES CHECKS > file.json
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "Exchange.hpp"

using namespace kolvaron::pflegebuch;

namespace {

// An id of the form the page gives (a random UUID), from a fixed seed: the same file each run.
std::string Uuid(std::mt19937_64& random) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[random() & 15];
    }
    id[14] = '4';
    return id;
}

double Hundredths(std::mt19937_64& random, double low, double high) {
    std::uniform_real_distribution<double> d(low, high);
    return std::round(d(random) * 100) / 100;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MACHINES CHECKS\n", argv[0]);
        return 64;
    }
    const long machines = std::atol(argv[1]), checks = std::atol(argv[2]);
    std::mt19937_64 random(20270104);
    CareRecord record;
    const Date last = DateFromCivil(2027, 1, 4);
    for (long m = 0; m < machines; ++m) {
        Machine machine;
        machine.id = Uuid(random);
        machine.Name = "Bearbeitungszentrum BZ " + std::to_string(m + 1);
        machine.Nummer = std::to_string(4700 + m);
        machine.Kuehlschmierstoff = "Emulsion A";
        machine.Verantwortlich = "M. Keller";
        machine.Behaeltervolumen = 400 + 100 * (m % 12);
        machine.Sollkonzentration = 5 + (m % 4) * 0.5;
        machine.Refraktometerfaktor = 1.2;
        machine.pHErstbefuellung = 9.1;
        machine.geaendert = *ParseTime("2022-01-10T07:00:00+01:00");
        record.Maschinen.push_back(machine);
        for (long k = 0; k < checks; ++k) {
            Check c;
            c.id = Uuid(random);
            c.Maschine = machine.id;
            const long day = last.days - 7 * (checks - 1 - k);
            c.Zeitpunkt.localSeconds = std::int64_t{day} * 86400 + 7 * 3600 + (m % 50) * 60;
            c.Zeitpunkt.offsetMinutes = 60;
            c.Pruefer = k % 2 ? "M. Keller" : "S. Brandt";
            c.Sichtpruefung = VisualCheck{k % 97 == 0, k % 97 == 0 ? "Schaum" : ""};
            if (k % 3 == 0)
                c.Refraktometer = Reading{Hundredths(random, 3.5, 5.2), std::nullopt, false};
            else
                c.Konzentration = Hundredths(random, 4.3, 6.2);
            c.pH = Hundredths(random, 8.3, 9.2);
            c.Nitrit = Hundredths(random, 0, 12);
            if (k % 5 == 0) c.Nachfuellung = RefillRecord{120, 6.5};
            c.geaendert = c.Zeitpunkt;
            c.geaendert.localSeconds += 300;
            record.Pruefungen.push_back(std::move(c));
        }
    }
    const std::string text = WriteCareRecord(record);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 74;
}
