// What one calculation costs in the core: reading the four German texts, the six steps, and
// writing every result as a number text; and the input check that runs before it.
// Run: build-bench/bench/kolvaron_core_bench (or bench/run-all.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Answer.hpp"
#include "FastNumbers.hpp"
#include "InputCheck.hpp"
#include "NumberText.hpp"
#include "Refill.hpp"

using namespace kolvaron;

namespace {

// Inputs as a user types them, one per path through the steps (range classes and overflow).
struct Case {
    const char* name;
    std::array<std::string_view, 4> texts;
};
constexpr std::array<Case, 4> Cases{{
    {"InRange", {"1.250", "120", "5,5", "5"}},
    {"BelowMinimum", {"800", "40", "4", "6,5"}},
    {"AboveMaximum", {"2000", "50", "9,5", "2"}},
    {"Overflow", {"100", "250,5", "5", "4"}},
}};

void OneCalculation(benchmark::State& state) {
    const Case& c = Cases[static_cast<std::size_t>(state.range(0))];
    const NumberFormat format = NumberFormat::German();
    state.SetLabel(c.name);
    for (auto _ : state) {
        const RefillResult r =
            CalculateRefill(ReadInputs({c.texts[0], c.texts[1], c.texts[2], c.texts[3]}, format));
        std::string shown = FormatNumberText(r.Mischkonzentration, format);
        shown += FormatNumberText(r.Konzentratmenge, format);
        shown += FormatNumberText(r.Wassermenge, format);
        if (r.Gesamtmenge) shown += FormatNumberText(*r.Gesamtmenge, format);
        if (r.Anmischdauer) shown += FormatNumberText(*r.Anmischdauer, format);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(OneCalculation)->DenseRange(0, static_cast<int>(Cases.size()) - 1);

// The check passes on good texts (all four are scanned) and stops early on a bad one.
void InputCheck(benchmark::State& state) {
    static constexpr std::array<std::array<std::string_view, 4>, 3> Texts{{
        {"1.250", "120", "5,5", "5"},
        {"1.250", "120", "5,5", ""},
        {"1.250", "12x", "5,5", "4,2"},
    }};
    static constexpr std::array<const char*, 3> Labels{"passes", "last empty", "second no number"};
    const auto i = static_cast<std::size_t>(state.range(0));
    const auto& t = Texts[i];
    const NumberFormat format = NumberFormat::German();
    state.SetLabel(Labels[i]);
    for (auto _ : state) {
        InputCheckResult result = CheckInputs({t[0], t[1], t[2], t[3]}, format);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(InputCheck)->DenseRange(0, 2);

// Results as the steps leave them (0 to 2 decimals, litres and percent), varied so that no
// branch is learnt by heart: what the batch mode of kolvaron-cli writes five of per line.
std::vector<float> ShownValues() {
    std::mt19937 random(42);
    std::vector<float> values(4096);
    for (float& v : values) {
        const int decimals = static_cast<int>(random() % 3);
        v = RoundDecimal(static_cast<float>(random() % 500000) / 100.0f, decimals);
    }
    return values;
}

void FormatIntoBuffer(benchmark::State& state) {
    const std::vector<float> values = ShownValues();
    const NumberFormat format = NumberFormat::German();
    char buffer[64];
    std::size_t i = 0;
    for (auto _ : state) {
        char* end = FormatNumberText(values[i++ % values.size()], format, buffer);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FormatIntoBuffer);

// The four texts of a line checked and read in one pass, as the batch mode does.
void CheckAndRead(benchmark::State& state) {
    const std::vector<float> values = ShownValues();
    const NumberFormat format = NumberFormat::German();
    std::vector<std::string> texts;
    for (float v : values) texts.push_back(FormatNumberText(v, format));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t at = (i += 4) % (texts.size() - 4);
        RefillInputs inputs;
        const InputCheckResult check = CheckAndReadInputs(
            {texts[at], texts[at + 1], texts[at + 2], texts[at + 3]}, format, inputs);
        benchmark::DoNotOptimize(check);
        benchmark::DoNotOptimize(inputs);
    }
}
BENCHMARK(CheckAndRead);

// Lines out of range for the plan: a low one reached in two rounds, a high one in two, one that
// runs all twenty; each with its drain.
constexpr std::array<RefillInputs, 3> PlanInputs{
    {{1000, 100, 5, 5.6f}, {1000, 100, 6.1f, 5}, {1000, 10, 10, 0}}};

void Plan(benchmark::State& state) {
    static constexpr std::array<const char*, 3> Labels{"low, 2 rounds", "high, 2 rounds",
                                                       "20 rounds"};
    const auto i = static_cast<std::size_t>(state.range(0));
    const RefillResult result = CalculateRefill(PlanInputs[i]);
    state.SetLabel(Labels[i]);
    for (auto _ : state) {
        std::optional<RefillPlan> plan = PlanRefill(PlanInputs[i], result);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(Plan)->DenseRange(0, 2);

// The plan's two halves on their own, for the same lines.
void PlanRoundsOnly(benchmark::State& state) {
    const auto i = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        RefillPlan plan = PlanRounds(PlanInputs[i]);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(PlanRoundsOnly)->DenseRange(0, 2);
void DrainOnly(benchmark::State& state) {
    const auto i = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::optional<DrainAlternative> drain = FindDrain(PlanInputs[i]);
        benchmark::DoNotOptimize(drain);
    }
}
BENCHMARK(DrainOnly)->DenseRange(0, 2);

// One answer line from four texts, as the browser page asks for it: without and with the plan.
void OneAnswerLine(benchmark::State& state) {
    const NumberFormat format = NumberFormat::German();
    const AnswerOptions options{state.range(0) != 0, std::nullopt};
    state.SetLabel(options.plan ? "low, with plan" : "low");
    std::string out;
    for (auto _ : state) {
        out.clear();
        AppendAnswer(out, {"1000", "100", "5", "5,6"}, format, options);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(OneAnswerLine)->DenseRange(0, 1);

// Answer lines for a spread of out-of-range shop-floor lines (refills of 5 to 30 % of the tank a
// few points off the target, as bench/cli-plan.sh makes them), without and with the plan: the
// core's share of what --plan costs a batch.
void OutOfRangeLines(benchmark::State& state) {
    const NumberFormat format = NumberFormat::German();
    const AnswerOptions options{state.range(0) != 0, std::nullopt};
    state.SetLabel(options.plan ? "with plan" : "without");
    std::mt19937 random(42);
    std::vector<std::array<std::string, 4>> lines;
    while (lines.size() < 4096) {
        const int v = 500 + static_cast<int>(random() % 4500);
        const int r = v * (5 + static_cast<int>(random() % 25)) / 100;
        const int ist = 2 + static_cast<int>(random() % 6);
        const bool low = random() % 2 == 0;
        const int soll = low ? std::max(1, ist - 1 - static_cast<int>(random() % 2))
                             : ist + 1 + static_cast<int>(random() % 2);
        std::array<std::string, 4> texts{std::to_string(v), std::to_string(r),
                                         std::to_string(soll) + "," + std::to_string(random() % 10),
                                         std::to_string(ist) + "," + std::to_string(random() % 10)};
        std::string probe;
        AppendAnswer(probe, {texts[0], texts[1], texts[2], texts[3]}, format, {});
        if (probe.find("\"InRange\"") == std::string::npos &&
            probe.find("\"Ueberlauf\":true") == std::string::npos)
            lines.push_back(texts);
    }
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& t = lines[i++ % lines.size()];
        out.clear();
        AppendAnswer(out, {t[0], t[1], t[2], t[3]}, format, options);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(OutOfRangeLines)->DenseRange(0, 1);

}  // namespace
