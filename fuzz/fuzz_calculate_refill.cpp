// CalculateRefill and its invariants. A first byte below 0x80 picks the format and the rest is
// four structured number texts separated by ';' (as in fuzz_number_text_structured), read the
// way the window reads them; from 0x80 on, the next 16 bytes are the four floats themselves,
// which reaches extremes no short text does. Every result must also write and read back, and
// every input read must round as RoundDecimal promises.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.hpp"

namespace {

void CheckWrittenResults(const kolvaron::RefillInputs& inputs,
                         const kolvaron::NumberFormat& format) {
    try {
        const kolvaron::RefillResult r = kolvaron::CalculateRefill(inputs);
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
