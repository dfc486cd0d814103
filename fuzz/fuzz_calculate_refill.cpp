// CalculateRefill and its invariants. A first byte below 0x80 picks the format and the rest is
// four structured number texts separated by ';' (as in fuzz_number_text_structured), read the
// way the window reads them; from 0x80 on, the next 16 bytes are the four floats themselves,
// which reaches extremes no short text does. Every result must also write and read back, and
// every input read must round as RoundDecimal promises. Where a plan exists it must keep to its
// model's bounds: at most 20 rounds at 1 %, 15 % or an in-range last one, and a drain within the
// room whose one refill mixes in range.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"
#include "InputCheck.hpp"
#include "Plan.hpp"

namespace {

bool InRange(float K) {
    return K >= kolvaron::MinMixingConcentration && K <= kolvaron::MaxMixingConcentration;
}

void CheckPlan(const kolvaron::RefillInputs& in, const kolvaron::RefillResult& r) {
    using kolvaron::fuzz::Violation;
    const std::optional<kolvaron::RefillPlan> plan = kolvaron::PlanRefill(in, r);
    const bool needed =
        r.Konzentrationsbereich != kolvaron::ConcentrationRange::InRange && !r.Ueberlauf;
    if (plan.has_value() != needed)
        Violation("a plan where none belongs, or none where one does", "");
    if (!plan) return;
    if (plan->roundCount > kolvaron::MaxPlanRounds) Violation("more rounds than allowed", "");
    for (std::size_t i = 0; i < plan->roundCount; ++i) {
        const kolvaron::PlanRound& round = plan->rounds[i];
        const bool last = plan->erreicht && i + 1 == plan->roundCount;
        if (last ? !InRange(round.Mischkonzentration)
                 : round.Mischkonzentration != 1.0f && round.Mischkonzentration != 15.0f)
            Violation("a round mixes at a concentration the model does not give", "");
        for (float value : {round.Konzentratmenge, round.Wassermenge, round.Konzentration})
            if (!std::isfinite(value)) Violation("a round's figure is not finite", "");
    }
    if (const auto& d = plan->Ablassen) {
        if (d->Liter < 1 || double(d->Liter) > double(in.Volumen) - double(in.Nachfuellmenge))
            Violation("a drain outside the room", "");
        if (!InRange(d->Mischkonzentration)) Violation("a drain that does not mix in range", "");
    }
}

void CheckWrittenResults(const kolvaron::RefillInputs& inputs,
                         const kolvaron::NumberFormat& format) {
    try {
        const kolvaron::RefillResult r = kolvaron::CalculateRefill(inputs);
        CheckPlan(inputs, r);
        for (float value : {r.Mischkonzentration, r.Konzentratmenge, r.Wassermenge,
                            r.Gesamtmenge.value_or(0), r.Anmischdauer.value_or(0)})
            kolvaron::fuzz::CheckFormatRoundTrip(value, format);
    } catch (const kolvaron::ArithmeticError&) {
    }
}

void CheckRounding(const kolvaron::RefillInputs& inputs) {
    for (float value : {inputs.Volumen, inputs.Nachfuellmenge, inputs.Sollwert, inputs.Istwert})
        kolvaron::fuzz::CheckRoundDecimal(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& format = kolvaron::fuzz::FormatFromByte(data[0]);
    if (data[0] < 0x80) {
        std::vector<std::string> texts;
        for (std::string_view abstract :
             kolvaron::fuzz::SplitFields({reinterpret_cast<const char*>(data) + 1, size - 1}))
            texts.push_back(kolvaron::fuzz::ConcreteText(abstract, format));
        const std::vector<std::string_view> fields(texts.begin(), texts.end());
        kolvaron::fuzz::CheckFourTexts(fields, format);
        try {
            const kolvaron::RefillInputs inputs =
                kolvaron::ReadInputs({fields[0], fields[1], fields[2], fields[3]}, format);
            CheckRounding(inputs);
            CheckWrittenResults(inputs, format);
        } catch (const std::exception&) {
        }
        return 0;
    }
    float values[4] = {0, 0, 0, 0};
    std::memcpy(values, data + 1, std::min(size - 1, sizeof values));
    for (float value : values)
        if (!std::isfinite(value)) return 0;  // no text reads as infinity or NaN
    const kolvaron::RefillInputs inputs{values[0], values[1], values[2], values[3]};
    CheckRounding(inputs);
    kolvaron::fuzz::CheckRefill(inputs);
    CheckWrittenResults(inputs, format);
    return 0;
}
