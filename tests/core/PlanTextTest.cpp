// The plan's sentences for cases worked by hand (the figures themselves are PlanTest's): which
// lines come in which order, what the lead tells to set, the rounds' forecasts to one decimal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlanText.hpp"

using namespace kolvaron;

namespace {

struct TextCase {
    const char* name;
    RefillInputs inputs;
    std::vector<std::string> first;  // the plan's first lines
    std::vector<std::string> last;   // and its last, where it is long
    std::size_t lineCount;
};

const TextCase Cases[] = {
    // Too rich (K = -0,4: 0,5 % shown): the drain of 17 L first, then the two rounds (5,14 -> "etwa
    // 5,1"; 3,7 % gives 5), the outcome, the closing line.
    {"rich_drain_first",
     {1000, 100, 5, 5.6f},
     {"Statt einer Nachfüllung mit 0,5 %: zuerst 17 L ablassen, dann mit 0,5 % anmischen.",
      "Schneller in einem Schritt: zuerst 17 L ablassen, dann 117 L mit 0,5 % anmischen (0,58 L "
      "Konzentrat, 116,42 L Wasser)",
      "1. Anmischvorgang (jetzt): 100 L mit 1 % anmischen (1 L Konzentrat, 99 L Wasser); danach "
      "etwa 5,1 % im Behälter",
      "2. Anmischvorgang (wenn wieder 100 L fehlen; vorher neu messen): 100 L mit 3,7 % anmischen "
      "(3,7 L Konzentrat, 96,3 L Wasser); danach etwa 5 % im Behälter",
      "Die Sollkonzentration ist nach 2 Anmischvorgängen erreicht.",
      "Nach dem Anmischen mit dem Refraktometer nachmessen."},
     {},
     6},
    // Too lean (K = 16: 16 % shown): the rounds first (15 % -> 6; 7 % -> 6,1), then the drain.
    {"lean_rounds_first",
     {1000, 100, 6.1f, 5},
     {"Statt einer Nachfüllung mit 16 %: in Anmischvorgängen zu je 100 L, zuerst mit 15 %.",
      "1. Anmischvorgang (jetzt): 100 L mit 15 % anmischen (15 L Konzentrat, 85 L Wasser); danach "
      "etwa 6 % im Behälter",
      "2. Anmischvorgang (wenn wieder 100 L fehlen; vorher neu messen): 100 L mit 7 % anmischen (7 "
      "L Konzentrat, 93 L Wasser); danach etwa 6,1 % im Behälter",
      "Die Sollkonzentration ist nach 2 Anmischvorgängen erreicht.",
      "Schneller in einem Schritt: zuerst 10 L ablassen, dann 110 L mit 15 % anmischen (16,5 L "
      "Konzentrat, 93,5 L Wasser)",
      "Nach dem Anmischen mit dem Refraktometer nachmessen."},
     {},
     6},
    // 16 % wanted, 16 % in the tank, K = 16: rounds at 15 % only move away, every drain gives 16:
    // nothing to set, nothing to mix, so no closing line.
    {"above_15_nothing",
     {1000, 100, 16, 16},
     {"Statt einer Nachfüllung mit 16 %: keine, denn die Sollkonzentration ist weder in "
      "Anmischvorgängen noch mit Ablassen erreichbar.",
      "Mit Anmischvorgängen zu 15 % ist eine Sollkonzentration über 15 % nicht erreichbar.",
      "Auch mit Ablassen ist die Sollkonzentration in einem Schritt nicht erreichbar."},
     {},
     3},
    // 20 % wanted from 25 %: too rich, so the drain of 104 L first; two rounds at 1 % (22,6;
    // 20,44 -> "etwa 20,4"), then 15 % would be next, which cannot reach 20 %.
    {"above_15_after_rounds",
     {1000, 100, 20, 25},
     {"Statt einer Nachfüllung mit 0,5 %: zuerst 104 L ablassen, dann mit 0,5 % anmischen.",
      "Schneller in einem Schritt: zuerst 104 L ablassen, dann 204 L mit 0,5 % anmischen (1,02 L "
      "Konzentrat, 202,98 L Wasser)",
      "1. Anmischvorgang (jetzt): 100 L mit 1 % anmischen (1 L Konzentrat, 99 L Wasser); danach "
      "etwa 22,6 % im Behälter",
      "2. Anmischvorgang (wenn wieder 100 L fehlen; vorher neu messen): 100 L mit 1 % anmischen (1 "
      "L Konzentrat, 99 L Wasser); danach etwa 20,4 % im Behälter",
      "Mit Anmischvorgängen zu 15 % ist eine Sollkonzentration über 15 % nicht erreichbar.",
      "Nach dem Anmischen mit dem Refraktometer nachmessen."},
     {},
     6},
    // 0,8 % from 1,2 %: no rounds at 1 %; the drain alone, without "Schneller".
    {"below_1_drain_only",
     {1000, 100, 0.8f, 1.2f},
     {"Statt einer Nachfüllung mit 0,5 %: zuerst 434 L ablassen, dann mit 0,5 % anmischen.",
      "In einem Schritt: zuerst 434 L ablassen, dann 534 L mit 0,5 % anmischen (2,67 L Konzentrat, "
      "531,33 L Wasser)",
      "Mit Anmischvorgängen zu 1 % ist eine Sollkonzentration unter 1 % nicht erreichbar.",
      "Nach dem Anmischen mit dem Refraktometer nachmessen."},
     {},
     4},
    // Neither rounds nor a drain (the page once said "Schneller geht es mit Ablassen." here): 0 %
    // from 4 % (every drain's K stays below 0), and 99 % from 0 % (every drain's K above 15).
    {"below_1_nothing",
     {1000, 100, 0, 4},
     {"Statt einer Nachfüllung mit 0,5 %: keine, denn die Sollkonzentration ist weder in "
      "Anmischvorgängen noch mit Ablassen erreichbar.",
      "Auch mit Ablassen ist die Sollkonzentration in einem Schritt nicht erreichbar.",
      "Mit Anmischvorgängen zu 1 % ist eine Sollkonzentration unter 1 % nicht erreichbar."},
     {},
     3},
    {"above_15_from_0",
     {1000, 100, 99, 0},
     {"Statt einer Nachfüllung mit 990 %: keine, denn die Sollkonzentration ist weder in "
      "Anmischvorgängen noch mit Ablassen erreichbar.",
      "Mit Anmischvorgängen zu 15 % ist eine Sollkonzentration über 15 % nicht erreichbar.",
      "Auch mit Ablassen ist die Sollkonzentration in einem Schritt nicht erreichbar."},
     {},
     3},
    // Exactly 1 %: a target of 1 % is no target below it, the rounds at 1 % are planned (1,45 ->
    // "etwa 1,5", 1,41 -> 1,4, ...) and do not reach it in 20; the drain of 377 L comes first.
    {"exactly_1",
     {1000, 100, 1, 1.5f},
     {"Statt einer Nachfüllung mit 0,5 %: zuerst 377 L ablassen, dann mit 0,5 % anmischen.",
      "Schneller in einem Schritt: zuerst 377 L ablassen, dann 477 L mit 0,5 % anmischen (2,38 L "
      "Konzentrat, 474,61 L Wasser)",
      "1. Anmischvorgang (jetzt): 100 L mit 1 % anmischen (1 L Konzentrat, 99 L Wasser); danach "
      "etwa 1,5 % im Behälter"},
     {"Nach 20 Anmischvorgängen ist die Sollkonzentration noch nicht erreicht.",
      "Nach dem Anmischen mit dem Refraktometer nachmessen."},
     24},
    // Exactly 15 %: rounds at 15 % towards it (6; 6,9; ... 13,79 -> "etwa 13,8"), then the drain.
    {"exactly_15",
     {1000, 100, 15, 5},
     {"Statt einer Nachfüllung mit 105 %: in Anmischvorgängen zu je 100 L, zuerst mit 15 %.",
      "1. Anmischvorgang (jetzt): 100 L mit 15 % anmischen (15 L Konzentrat, 85 L Wasser); danach "
      "etwa 6 % im Behälter"},
     {"20. Anmischvorgang (wenn wieder 100 L fehlen; vorher neu messen): 100 L mit 15 % anmischen "
      "(15 L Konzentrat, 85 L Wasser); danach etwa 13,8 % im Behälter",
      "Nach 20 Anmischvorgängen ist die Sollkonzentration noch nicht erreicht.",
      "Schneller in einem Schritt: zuerst 896 L ablassen, dann 996 L mit 15 % anmischen (149,4 L "
      "Konzentrat, 846,6 L Wasser)",
      "Nach dem Anmischen mit dem Refraktometer nachmessen."},
     24},
};

class PlanTextCase : public testing::TestWithParam<TextCase> {};

TEST_P(PlanTextCase, LinesAsWorkedByHand) {
    const TextCase& c = GetParam();
    const RefillResult result = CalculateRefill(c.inputs);
    const std::optional<RefillPlan> plan = PlanRefill(c.inputs, result);
    ASSERT_TRUE(plan);
    const std::vector<PlanLine> lines = PlanLines(*plan, c.inputs, result, NumberFormat::German());
    ASSERT_EQ(lines.size(), c.lineCount);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(lines[i].text, c.first[i]);
    for (std::size_t i = 0; i < c.last.size(); ++i)
        EXPECT_EQ(lines[lines.size() - c.last.size() + i].text, c.last[i]);
    // One lead first; one closing line last where anything is mixed.
    EXPECT_EQ(lines.front().kind, PlanLineKind::Lead);
    EXPECT_EQ(lines.back().kind == PlanLineKind::Closing,
              plan->roundCount > 0 || plan->Ablassen.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanTextCase, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// The figures in the regional format: an English separator in every line, a Swiss one too.
TEST(PlanText, FiguresInTheRegionalFormat) {
    const RefillInputs in{1000, 100, 5, 5.6f};
    const RefillResult result = CalculateRefill(in);
    const RefillPlan plan = *PlanRefill(in, result);
    const std::vector<PlanLine> lines = PlanLines(plan, in, result, NumberFormat::English());
    EXPECT_EQ(lines[1].text,
              "Schneller in einem Schritt: zuerst 17 L ablassen, dann 117 L mit 0.5 % anmischen "
              "(0.58 L Konzentrat, 116.42 L Wasser)");
    EXPECT_EQ(lines[2].text,
              "1. Anmischvorgang (jetzt): 100 L mit 1 % anmischen (1 L Konzentrat, 99 L Wasser); "
              "danach etwa 5.1 % im Behälter");
}

}  // namespace
