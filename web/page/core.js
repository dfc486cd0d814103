// The page's side of the compiled core: texts in, the JSON answer of kolvaron-cli --batch out.
// Nothing here computes or formats a number; the core does all of it.
import KolvaronCore from "./kolvaron.js";

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export async function loadCore() {
  const module = await KolvaronCore({
    locateFile: (name) => new URL(name, import.meta.url).href,
    print: () => {},
    printErr: () => {},
  });
  const text = (pointer, size) =>
    decoder.decode(module.HEAPU8.subarray(pointer, pointer + size));
  const cString = (pointer) => {
    const heap = module.HEAPU8;
    let end = pointer;
    while (heap[end] !== 0) end++;
    return text(pointer, end - pointer);
  };

  // texts: the four boxes' texts; format: {decimal, group}; options: {plan, factor} where a
  // factor (its text) makes the fourth text the refractometer reading. Returns the answer as
  // the text kolvaron-cli --batch writes (without its line end), with --plan and
  // --refraktometer as the options say.
  function calculateText(texts, format, options = {}) {
    const factor = options.factor ?? null;
    const pieces = [...texts, format.decimal, format.group, factor ?? ""].map((t) =>
      encoder.encode(t),
    );
    const size = pieces.reduce((sum, p) => sum + p.length, 0);
    const at = module._kv_input(size);
    // The heap may have grown in kv_input: look at it only afterwards.
    let offset = at;
    for (const piece of pieces) {
      module.HEAPU8.set(piece, offset);
      offset += piece.length;
    }
    const answer = module._kv_calculate(
      ...pieces.map((p) => p.length),
      options.plan ? 1 : 0,
      factor === null ? 0 : 1,
    );
    return text(answer, module._kv_answer_size());
  }

  return {
    calculateText,
    calculate: (texts, format, options) => JSON.parse(calculateText(texts, format, options)),
    // After a Rechenfehler: which box to correct and the range of a mixing concentration that
    // was computed before the failure.
    failureDetail: () => JSON.parse(cString(module._kv_detail())),
    settings: JSON.parse(cString(module._kv_settings())),
  };
}
