// The plan's sentences from the catalogue, with the plan's figures.
#include "PlanText.hpp"

#include <optional>

namespace kolvaron {

namespace {

// Turns a computed plan and its calculation's result into catalogue sentences, each tagged with
// the kind of line it is. Control runs once from top to bottom, and two flags steer it: whether
// the mix fell below the range, and whether the plan has rounds. They decide which remedy the lead
// names, where the drain goes and how the outcome is worded.
bool BeyondRounds(const RefillPlan& plan, const RefillInputs& inputs) {
    return plan.beyondRounds && !plan.erreicht &&
           (inputs.Sollwert < PlanLowRoundConcentration ||
            inputs.Sollwert > MaxMixingConcentration);
}

}  // namespace

// Plan, inputs and result must belong to the same calculation: the lines mix figures from all
// three, and nothing here checks that they match.
std::vector<PlanLine> PlanLines(const RefillPlan& plan, const RefillInputs& inputs,
                                const RefillResult& result, const NumberFormat& format,
                                Language language) {
    const auto number = [&](float value) { return FormatNumberText(value, format); };
    const std::string refill = number(inputs.Nachfuellmenge);
    const std::string shown = number(result.Mischkonzentration);
    // Any other range class is worded as too lean, so callers ask HasPlan first.
    const bool rich = result.Konzentrationsbereich == ConcentrationRange::BelowMinimum;
    const bool rounds = plan.roundCount > 0;
    const std::optional<DrainAlternative>& drain = plan.Ablassen;
    std::vector<PlanLine> lines;
    const auto add = [&](PlanLineKind kind, std::string text) {
        lines.push_back({kind, std::move(text)});
    };

    // The lead names the drain for a rich tank, or when there are no rounds; a rich tank without a
    // drain still falls through to the rounds.
    if (drain && (rich || !rounds)) {
        add(PlanLineKind::Lead,
            Formatted(TextId::Plan_Lead_Drain,
                      {{"Mischung", shown},
                       {"Liter", number(drain->Liter)},
                       {"Mischkonzentration", number(drain->Mischkonzentration)}},
                      language));
    } else if (rounds) {
        // rounds[0] may be read only because roundCount is above 0; the slots past roundCount are
        // left unwritten.
        add(PlanLineKind::Lead,
            Formatted(TextId::Plan_Lead_Rounds,
                      {{"Mischung", shown},
                       {"Nachfuellmenge", refill},
                       {"Mischkonzentration", number(plan.rounds[0].Mischkonzentration)}},
                      language));
    } else {
        add(PlanLineKind::Lead, Formatted(TextId::Plan_Lead_None, {{"Mischung", shown}}, language));
    }

    // Runs exactly once per call, at one of two places, and writes a line even when no drain was
    // found.
    const auto addDrain = [&] {
        if (!drain) {
            add(PlanLineKind::Drain, std::string(Text(TextId::Plan_NoDrain, language)));
            return;
        }
        add(PlanLineKind::Drain,
            Formatted(rounds ? TextId::Plan_Drain : TextId::Plan_DrainOnly,
                      {{"Liter", number(drain->Liter)},
                       {"Nachfuellmenge", number(drain->Nachfuellmenge)},
                       {"Mischkonzentration", number(drain->Mischkonzentration)},
                       {"Konzentratmenge", number(drain->Konzentratmenge)},
                       {"Wassermenge", number(drain->Wassermenge)}},
                      language));
    };
    if (rich) addDrain();

    std::size_t n = 0;
    for (const PlanRound& round : plan) {
        ++n;
        // The rounding is for display only: a stored 4.27 shows as 4.3, while the next round was
        // worked out from 4.27.
        add(PlanLineKind::Round,
            Formatted(n == 1 ? TextId::Plan_Round_Now : TextId::Plan_Round_Later,
                      {{"Runde", std::to_string(n)},
                       {"Nachfuellmenge", refill},
                       {"Mischkonzentration", number(round.Mischkonzentration)},
                       {"Konzentratmenge", number(round.Konzentratmenge)},
                       {"Wassermenge", number(round.Wassermenge)},
                       {"Konzentration", number(RoundDecimal(round.Konzentration, 1))}},
                      language));
    }
    const std::string count = std::to_string(n);
    if (plan.erreicht) {
        // n now equals roundCount; it is passed as a number for the plural and as text for the
        // placeholder.
        add(PlanLineKind::Outcome,
            FormattedPlural(TextId::Plan_Reached, n, {{"Runden", count}}, language));
    } else if (BeyondRounds(plan, inputs)) {
        // Tested before the plain rounds case, because rounds may already be stored when the plan
        // stops here. BeyondRounds has ruled out targets from 1 to 15, so one not below 1 is above
        // 15.
        add(PlanLineKind::Outcome, std::string(Text(inputs.Sollwert < PlanLowRoundConcentration
                                                        ? TextId::Plan_BelowOne
                                                        : TextId::Plan_AboveFifteen,
                                                    language)));
    } else if (rounds) {
        // The rounds ran out at MaxPlanRounds, stopped changing the tank, or left the float range.
        add(PlanLineKind::Outcome,
            FormattedPlural(TextId::Plan_NotReached, n, {{"Runden", count}}, language));
    } else {
        add(PlanLineKind::Outcome, std::string(Text(TextId::Plan_NoRounds, language)));
    }

    if (!rich) addDrain();
    // Something to mix: the tank is measured again after it.
    if (rounds || drain)
        add(PlanLineKind::Closing, std::string(Text(TextId::Plan_Closing, language)));
    return lines;
}

std::string_view PlanLineKindName(PlanLineKind kind) {
    switch (kind) {
        case PlanLineKind::Lead:
            return "Einleitung";
        case PlanLineKind::Drain:
            return "Ablassen";
        case PlanLineKind::Round:
            return "Anmischvorgang";
        case PlanLineKind::Outcome:
            return "Ergebnis";
        // Leaves the switch for the final return, which also gives values outside the enum a name.
        case PlanLineKind::Closing:
            break;
    }
    return "Abschluss";
}

}  // namespace kolvaron
