// Records for the care record's tests, built in code so that each case shows the one value it
// changes.
#pragma once

#include <string>

#include "Record.hpp"

namespace kolvaron::pflegebuch::test {

inline Time At(const char* text) {
    const auto t = ParseTime(text);
    if (!t) throw std::invalid_argument(text);
    return *t;
}

// A machine with the defaults, target 5 % ± 0,5 in a 1000 L tank.
inline Machine AMachine(std::string id = "m1") {
    Machine m;
    m.id = std::move(id);
    m.Name = "Drehzentrum DZ 3";
    m.Behaeltervolumen = 1000;
    m.Sollkonzentration = 5;
    m.geaendert = At("2026-12-01T08:00:00+01:00");
    return m;
}

// A check of every kind, all in order: nothing to find on its own day.
inline Check ACheck(std::string id = "p1", std::string machine = "m1",
                    const char* when = "2027-01-04T08:30:00+01:00") {
    Check c;
    c.id = std::move(id);
    c.Maschine = std::move(machine);
    c.Zeitpunkt = At(when);
    c.Pruefer = "M. Keller";
    c.Sichtpruefung = VisualCheck{false, ""};
    c.Konzentration = 5;
    c.pH = 8.8;
    c.Nitrit = 5;
    c.geaendert = c.Zeitpunkt;
    return c;
}

}  // namespace kolvaron::pflegebuch::test
