import { describe, expect, it } from "vitest";
import { readIdentityDocument } from "./document";

const TODAY = "2026-03-14";
const PASSPORT = [
  "P<D<<ERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
  "L898902C36D<<7408122F1204159ZE184226B<<<<<10",
];

function checked(text: string): string {
  const values = [...text].map((character) => Number.parseInt(character, 36) || 0);
  return text + (values.reduce((sum, value, at) => sum + value * ([7, 3, 1][at % 3] ?? 0), 0) % 10);
}

function georgianCard(born: string): string {
  const first = `${checked("15IA00001")}01001012345<<<<`;
  const [birth, expiry] = [checked(born), checked("310101")];
  const composite = checked(`${first}${birth}${expiry}<<<<<<<<<<<`).at(-1);
  return `IDGEO${first}\r\n${birth}F${expiry}GEO<<<<<<<<<<<${composite}\r\nBERIDZE<<NINO<<<<<<<<<<<<<<<<<`;
}

describe("an identity document", () => {
  it.each(["\n", ""])("is read from a passport whose lines end in %j", (ending) => {
    expect(readIdentityDocument(PASSPORT.join(ending), TODAY)).toEqual({
      idNumber: "L898902C3",
      country: "DE",
      name: "Anna Maria Eriksson",
      birthDate: "1974-08-12",
    });
  });

  it.each([
    ["090704", "2009-07-04"],
    ["260315", "1926-03-15"],
    ["<<<<<<", undefined],
  ])("from Georgia gives the personal number, and for %s the birth date %s", (born, birthDate) => {
    const document = readIdentityDocument(georgianCard(born), TODAY);
    expect(document).toEqual({ idNumber: "01001012345", country: "GE", name: "Nino Beridze", birthDate });
  });

  it.each([PASSPORT.join("").replace("740812", "740813"), "5601234567890", "A".repeat(88)])(
    "is not read from %s",
    (text) => expect(readIdentityDocument(text, TODAY)).toBeUndefined(),
  );
});
