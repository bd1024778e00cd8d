import { expect, test } from "vitest";
import { visualRuns } from "./bidi";

const shown = (text: string) => visualRuns(text).map((run) => (run.rightToLeft ? `<${run.text}>` : run.text));

test.each<[string, string[]]>([
  ["Espresso 1.80", ["Espresso 1.80"]],
  ["חשבון — אינו קבלה", ["<הלבק וניא — ןובשח>"]],
  // Latin and numbers inside a right-to-left line keep reading from the left.
  ["מופעל על ידי Tessaron POS", ["Tessaron POS", "< ידי לע לעפומ>"]],
  ["הזמנה 623 · 2026-12-29", ["2026-12-29", "< · >", "623", "< הנמזה>"]],
  ['סה"כ (כולל) 1.80', ["1.80", '< (ללוכ) כ"הס>']],
  ['מע"מ 13%', ["13%", '< מ"עמ>']],
  // A right-to-left name inside a left-to-right line stands where it is read.
  ["Table 4: שולחן", ["Table 4: ", "<ןחלוש>"]],
  ["الفاتورة — ليست إيصالاً", ["<ًالاصيإ تسيل — ةروتافلا>"]],
])("%j stands on paper as %j", (text, runs) => {
  expect(shown(text)).toEqual(runs);
});
