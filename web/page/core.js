// The page's side of the compiled core: one typed call per calculation, texts in, the core's
// answer out. Nothing here computes or formats a number, and no separator comes from the
// browser: the core does all of it, with kolvaron-cli's region table.
import KolvaronCore from "./kolvaron.js";

// compiled: a promise of the core's WebAssembly.Module, compiled while the page was still being
// laid out (early.js), or null; when it fails, the core's bytes are asked for once more.
export async function loadCore(compiled = null) {
  const wasm = new URL("kolvaron.wasm", import.meta.url).href;
  const module = await new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receive) => {
      compiled
        .then((m) => WebAssembly.instantiate(m, imports))
        .catch(() =>
          fetch(wasm, { cache: "reload" })
            .then((r) => r.arrayBuffer())
            .then((bytes) => WebAssembly.instantiate(bytes, imports))
            .then((result) => result.instance),
        )
        .then((instance) => receive(instance), reject);
      return {};
    };
    KolvaronCore({
      locateFile: (name) => new URL(name, import.meta.url).href,
      print: () => {},
      printErr: () => {},
      ...(compiled ? { instantiateWasm } : {}),
    }).then(resolve, reject);
  });

  // texts: the four boxes' texts; format: {decimal, group}; options: {plan, factor} where a
  // factor (its text) makes the fourth text the refractometer reading. Returns
  // {line, answer, failure, range, mixing, warnings, planLines, limits}: line is the text kolvaron-cli
  // --batch writes (without its line end, with --plan and --refraktometer as the options say),
  // answer that line read; failure ({field, step}) says where a Rechenfehler went wrong, range
  // and mixing (its text) what the first step showed before, warnings ([{code, text}]) every
  // warning in the window's order, planLines ([{kind, text}]) the plan's sentences as the core
  // writes them, limits ({low, high}) the mixing range's ends as texts.
  function calculate(texts, format, options = {}) {
    const factor = options.factor ?? null;
    const reply = JSON.parse(
      module.calculate({
        behaelter: texts[0],
        nachfuellmenge: texts[1],
        sollkonzentration: texts[2],
        istkonzentration: texts[3],
        decimal: format.decimal,
        group: format.group,
        plan: !!options.plan,
        refractometer: factor !== null,
        factor: factor ?? "",
        language: options.language ?? "de",
      }),
    );
    return {
      line: reply.Zeile,
      answer: JSON.parse(reply.Zeile),
      failure: reply.Fehler && { field: reply.Fehler.Feld, step: reply.Fehler.Schritt },
      range: reply.Konzentrationsbereich,
      mixing: reply.Mischkonzentration,
      warnings: reply.Warnungen.map((w) => ({ code: w.Code, text: w.Text })),
      planLines: reply.Plantext.map((l) => ({ kind: l.Art, text: l.Text })),
      limits: reply.Grenzen && {
        low: reply.Grenzen.Mindestkonzentration,
        high: reply.Grenzen.Hoechstkonzentration,
      },
    };
  }

  // {decimal, group} of a region named as kolvaron-cli --locale takes it, or null when the
  // region table does not know it.
  function regionFormat(tag) {
    const found = JSON.parse(module.regionFormat(tag));
    return found && { decimal: found.Dezimal, group: found.Gruppe };
  }

  return {
    calculate,
    calculateText: (texts, format, options) => calculate(texts, format, options).line,
    regionFormat,
    settings: JSON.parse(module.settings()),
  };
}
