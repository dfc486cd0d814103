// The refill plan in sentences, written once for every front end: kolvaron-cli's text output and
// the browser page (through its bridge) show these lines as they are, in their order.
//
// For a tank too lean the lines are the lead (what to set instead of the one refill's mixing
// concentration), the rounds, their outcome, the drain, the closing line; for a tank too rich
// (BelowMinimum) the drain, the remedy that works whatever made the tank rich, comes right after
// the lead. Each round after the first is a forecast to measure again, its concentration to one
// decimal. Figures are written as the answer writes them, in the regional format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Catalogue.hpp"
#include "NumberText.hpp"
#include "Plan.hpp"
#include "Refill.hpp"

namespace kolvaron {

enum class PlanLineKind : unsigned char { Lead, Drain, Round, Outcome, Closing };

struct PlanLine {
    PlanLineKind kind;
    std::string text;
};

// The lines of the plan for the inputs whose calculation gave result.
std::vector<PlanLine> PlanLines(const RefillPlan& plan, const RefillInputs& inputs,
                                const RefillResult& result, const NumberFormat& format,
                                Language language = Language::de);

// The kind as the bridge's JSON names it ("Einleitung").
std::string_view PlanLineKindName(PlanLineKind kind);

}  // namespace kolvaron
