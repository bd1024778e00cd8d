import { expect, test } from "vitest";
import { ENCODINGS } from "./printers";
import { foldPrintText, textToPrintOps } from "./text";

// What a guest could type into a note: a drawer kick, a cut, a reset and a code-page switch.
const COMMANDS = "no onions\x1Bp\x00\x19\xFF\x1DVA\x00\x1B@\x1Bt\x11\x10\x14\x7F\r\n\tthanks";

test.each(ENCODINGS)("a note with printer commands prints as text under %s", (encoding) => {
  const folded = foldPrintText(COMMANDS, encoding);
  // biome-ignore lint/suspicious/noControlCharactersInRegex: looking for any control character
  expect(folded).not.toMatch(/[\u0000-\u001F\u007F]/u);
  expect(folded).toMatch(/^no onionsp.*VA@t.* thanks$/u);
});

test.each<[string, string, string]>([
  ["Ქართული", "translit", "Kartuli"],
  ["Ქართული", "ascii", ""],
  // Code page 852 has the letters of Central Europe, and a letter that it lacks loses only its accent.
  ["Łódź", "cp852", "Łódź"],
  ["Čeština Účtenka", "cp852", "Čeština Účtenka"],
  ["Łódź", "ascii", "odz"],
  ["Crème brûlée", "ascii", "Creme brulee"],
  ["Crème brûlée", "cp852", "Creme brulée"],
  ["Café Größe", "cp852", "Café Größe"],
  ["Crème brûlée", "utf8", "Crème brûlée"],
  ["Борщ с ёжиком", "translit-ka", "Borshch s yozhikom"],
  ["Щи", "translit", "Shchi"],
  ["Ευρώπη ΟΥΖΟ", "translit", "Evropi OUZO"],
  ["Շ և", "translit", "Sh ev"],
  ["שלום", "translit", "shlvm"],
  ["Борщ", "ascii", ""],
  ["  two\n\nlines\u00A0here  ", "ascii", "two lines here"],
  ["", "utf8", ""],
])("%j under %s is %j", (text, encoding, folded) => {
  expect(foldPrintText(text, encoding)).toBe(folded);
});

test("a character that cp852 lacks is reported and printed as a question mark", () => {
  const unmapped: string[] = [];
  expect(foldPrintText("Tea ☕ Ж", "cp852", (character) => unmapped.push(character))).toBe("Tea ? ?");
  expect(unmapped).toEqual(["☕", "Ж"]);
});

test("a document becomes one text line for each of its lines, then the feed and the cut", () => {
  expect(textToPrintOps("CAFE\n\n\x1Bp\x00total 5.00", 3)).toEqual([
    { op: "text", text: "CAFE" },
    { op: "text", text: "" },
    { op: "text", text: "ptotal 5.00" },
    { op: "feed", lines: 3 },
    { op: "cut" },
  ]);
  expect(textToPrintOps("x").slice(-2)).toEqual([{ op: "feed", lines: 4 }, { op: "cut" }]);
});
