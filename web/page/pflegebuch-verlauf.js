// The chart of a machine's checks over time: the concentration with its target band and the
// refills marked, the pH with its band, the nitrite with the 20 mg/l line. Drawn as SVG into a
// fixed coordinate box that scales to the width, so it reads the same at 360 px and on a desktop;
// the table "Prüfungen" holds the same values as text.
const NS = "http://www.w3.org/2000/svg";
const W = 400;
const PANEL = 92;
const LEFT = 40;
const RIGHT = 8;
const GAP = 22;

function svg(tag, attributes = {}, text = null) {
  const node = document.createElementNS(NS, tag);
  for (const [k, v] of Object.entries(attributes)) node.setAttribute(k, String(v));
  if (text !== null) node.textContent = text;
  return node;
}

// checks: newest first, as the record keeps them; values(c) gives the plotted figure or null.
export function chart(machine, checks, { shown, t, concentration }) {
  const points = [...checks].reverse();
  const times = points.map((c) => Date.parse(c.Zeitpunkt)).filter(Number.isFinite);
  const figure = document.createElement("figure");
  figure.className = "pb-verlauf";
  if (times.length === 0) {
    const p = document.createElement("p");
    p.textContent = t("verlauf-leer");
    figure.append(p);
    return figure;
  }
  let t0 = Math.min(...times);
  let t1 = Math.max(...times);
  if (t1 - t0 < 86400000) {
    t0 -= 43200000;
    t1 += 43200000;
  }
  const x = (ms) => LEFT + ((ms - t0) / (t1 - t0)) * (W - LEFT - RIGHT);
  const panels = [
    {
      title: `${t("k-konz")} (%)`,
      value: concentration,
      band: [machine.Sollkonzentration - machine.Toleranz, machine.Sollkonzentration + machine.Toleranz],
      refills: true,
    },
    { title: t("k-ph"), value: (c) => c.pH ?? null, band: [machine.pHMin, machine.pHMax] },
    { title: `${t("k-nitrit")} (mg/l)`, value: (c) => c.Nitrit ?? null, line: 20 },
  ];
  const height = panels.length * (PANEL + GAP) + 14;
  const box = svg("svg", {
    viewBox: `0 0 ${W} ${height}`,
    role: "img",
    "aria-label": t("verlauf"),
    "aria-describedby": "pb-pruefungen",
    class: "pb-diagramm",
  });
  panels.forEach((panel, i) => {
    const top = i * (PANEL + GAP) + 14;
    const values = points.map((c) => [Date.parse(c.Zeitpunkt), panel.value(c)]).filter(([ms, v]) => Number.isFinite(ms) && v !== null && v !== undefined);
    const marks = [...values.map(([, v]) => v), ...(panel.band ?? []), ...(panel.line !== undefined ? [panel.line] : [])].filter(Number.isFinite);
    let lo = Math.min(...marks);
    let hi = Math.max(...marks);
    if (panel.line !== undefined) lo = Math.min(lo, 0);
    if (hi - lo < 1e-9) {
      lo -= 1;
      hi += 1;
    }
    const pad = (hi - lo) * 0.08;
    lo -= pad;
    hi += pad;
    const y = (v) => top + PANEL - ((v - lo) / (hi - lo)) * PANEL;
    box.append(svg("text", { x: LEFT, y: top - 4, class: "pb-d-titel" }, panel.title));
    box.append(svg("rect", { x: LEFT, y: top, width: W - LEFT - RIGHT, height: PANEL, class: "pb-d-feld" }));
    if (panel.band) {
      const [a, b] = panel.band;
      box.append(svg("rect", { x: LEFT, y: y(b), width: W - LEFT - RIGHT, height: Math.max(1, y(a) - y(b)), class: "pb-d-band" }));
      box.append(svg("text", { x: LEFT - 3, y: y(b) + 4, class: "pb-d-achse" }, shown(b)));
      box.append(svg("text", { x: LEFT - 3, y: y(a) + 4, class: "pb-d-achse" }, shown(a)));
    }
    if (panel.line !== undefined) {
      box.append(svg("line", { x1: LEFT, x2: W - RIGHT, y1: y(panel.line), y2: y(panel.line), class: "pb-d-grenze" }));
      box.append(svg("text", { x: LEFT - 3, y: y(panel.line) + 4, class: "pb-d-achse" }, shown(panel.line)));
    }
    if (panel.refills)
      for (const c of points)
        if (c.Nachfuellung) {
          const px = x(Date.parse(c.Zeitpunkt));
          box.append(svg("line", { x1: px, x2: px, y1: top, y2: top + PANEL, class: "pb-d-nachfuellung" }));
          box.append(svg("path", { d: `M${px - 4} ${top} L${px + 4} ${top} L${px} ${top + 6} Z`, class: "pb-d-nachfuellung-marke" }));
        }
    if (values.length) {
      box.append(svg("polyline", { points: values.map(([ms, v]) => `${x(ms).toFixed(1)},${y(v).toFixed(1)}`).join(" "), class: "pb-d-linie" }));
      if (values.length <= 60)
        for (const [ms, v] of values) box.append(svg("circle", { cx: x(ms).toFixed(1), cy: y(v).toFixed(1), r: 2.5, class: "pb-d-punkt" }));
    }
  });
  const date = (ms) => new Date(ms).toISOString().slice(0, 10).split("-").reverse().join(".");
  box.append(svg("text", { x: LEFT, y: height - 2, class: "pb-d-zeit" }, date(t0)));
  box.append(svg("text", { x: W - RIGHT, y: height - 2, class: "pb-d-zeit pb-d-ende" }, date(t1)));
  const caption = document.createElement("figcaption");
  caption.textContent = t("verlauf-text", { soll: `${shown(machine.Sollkonzentration)} % ± ${shown(machine.Toleranz)}` });
  figure.append(box, caption);
  return figure;
}
