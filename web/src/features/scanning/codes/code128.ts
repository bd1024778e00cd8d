// The bars of a GS1-128 code: Code 128 led by FNC1, with digit pairs in code set C and anything else in B.

import { GROUP_SEPARATOR } from "@/domain/gs1";

/** Bar and space widths of each symbol value, in modules, bar first. */
const WIDTHS = (
  "212222 222122 222221 121223 121322 131222 122213 122312 132212 221213 221312 231212 112232 122132 " +
  "122231 113222 123122 123221 223211 221132 221231 213212 223112 312131 311222 321122 321221 312212 " +
  "322112 322211 212123 212321 232121 111323 131123 131321 112313 132113 132311 211313 231113 231311 " +
  "112133 112331 132131 113123 113321 133121 313121 211331 231131 213113 213311 213131 311123 311321 " +
  "331121 312113 312311 332111 314111 221411 431111 111224 111422 121124 121421 141122 141221 112214 " +
  "112412 122114 122411 142112 142211 241211 221114 413111 241112 134111 111242 121142 121241 114212 " +
  "124112 124211 411212 421112 421211 212141 214121 412121 111143 111341 131141 114113 114311 411113 " +
  "411311 113141 114131 311141 411131 211412 211214 211232 2331112"
).split(" ");

const TO_B = 100;
const TO_C = 99;
const FNC1 = 102;
const START_B = 104;
const START_C = 105;
const STOP = 106;

const digitsAt = (text: string, at: number) => /^\d*/.exec(text.slice(at))?.[0].length ?? 0;

/** The symbol values of `data`, in which the group separator stands for FNC1; nothing when B cannot hold it. */
function symbols(data: string): number[] | undefined {
  let set: "B" | "C" = digitsAt(data, 0) >= 2 ? "C" : "B";
  const values = [set === "C" ? START_C : START_B, FNC1];
  let at = 0;
  while (at < data.length) {
    if (data[at] === GROUP_SEPARATOR) {
      values.push(FNC1);
      at++;
      continue;
    }
    const run = digitsAt(data, at);
    if (set === "B" && run >= 4) {
      values.push(TO_C);
      set = "C";
    }
    if (set === "C") {
      if (run >= 2) {
        values.push(Number(data.slice(at, at + 2)));
        at += 2;
        continue;
      }
      values.push(TO_B);
      set = "B";
    }
    const code = data.charCodeAt(at);
    if (code < 32 || code > 126) return undefined;
    values.push(code - 32);
    at++;
  }
  const check = values.reduce((sum, value, position) => sum + value * Math.max(1, position), 0) % 103;
  return [...values, check, STOP];
}

/** The modules of a GS1-128 code for a raw element string: true for a dark one. */
export function gs1128Modules(elementString: string): boolean[] | undefined {
  const values = symbols(elementString);
  if (!values) return undefined;
  const modules: boolean[] = [];
  for (const value of values) {
    [...(WIDTHS[value] as string)].forEach((width, at) => {
      for (let module = 0; module < Number(width); module++) modules.push(at % 2 === 0);
    });
  }
  return modules;
}
