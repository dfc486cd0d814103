// The checks as a table for a spreadsheet: UTF-8 with a byte order mark (so that spreadsheet
// programs take it as UTF-8), ";" between cells, CRLF between rows, figures already in the
// region's format. A cell that a spreadsheet would run as a formula (beginning with = + - − @,
// a tab or a carriage return) gets a leading apostrophe, so a typed name can never become one.
const FORMULA = /^[=+\-\u2212@\t\r]/;

export function csvCell(value) {
  let text = `${value ?? ""}`;
  if (FORMULA.test(text)) text = `'${text}`;
  return /[";\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

export function csvOfChecks(head, rows) {
  return `\ufeff${[head, ...rows].map((row) => row.map(csvCell).join(";")).join("\r\n")}\r\n`;
}
