// The care record's door to the core, a module of its own that the page loads only when the
// record is first opened: the concentration a refractometer reading stands for, by the core's
// rule. Documents go in and answers come out as UTF-8 texts in one buffer each, between calls.
#include <emscripten/emscripten.h>

#include <cmath>
#include <limits>
#include <optional>

#include "Plan.hpp"

extern "C" {

// The concentration of a reading (°Brix) with the fluid's factor, the sample diluted 1:1 or
// not, rounded to hundredths as the core rounds it; NaN where the product leaves the float
// range. Doubling the factor is exact, so the product is the rule's R · F · 2.
EMSCRIPTEN_KEEPALIVE double pb_konzentration(float reading, float factor, int diluted) {
    const std::optional<float> value =
        kolvaron::ConcentrationFromReading(reading, diluted != 0 ? factor * 2.0F : factor);
    return value ? static_cast<double>(*value) : std::numeric_limits<double>::quiet_NaN();
}
}
