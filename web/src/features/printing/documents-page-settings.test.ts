import { describe, expect, it } from "vitest";
import { foldedOn, letterLoss } from "./documents/printed-on";
import {
  type DocumentsPageDrafts,
  documentsPageProblems,
  dueDays,
  firstNumber,
  newProfile,
  receiptPrefix,
  tickedAccounts,
  withLogo,
  withoutProfile,
} from "./documents-page-settings";
import { luminance, otsuThreshold } from "./thermal-logo";

const drafts = (more: Partial<DocumentsPageDrafts> = {}): DocumentsPageDrafts => ({
  receipt: {
    headerLines: ["Café Aurora"],
    footerLines: ["Ciao"],
    logo: "tessaron-local://documents/a",
    locale: "ka",
    printOnClose: false,
  },
  profiles: [],
  rules: [],
  kitchen: {},
  reports: {},
  bagSlip: {},
  ...more,
});

describe("the documents page's profiles", () => {
  it("are numbered from 'profile' on, and start from the default template's lines, logo and language", () => {
    const first = newProfile(drafts());
    expect(first).toEqual({
      id: "profile",
      name: "",
      headerLines: ["Café Aurora"],
      footerLines: ["Ciao"],
      logo: "tessaron-local://documents/a",
      locale: "ka",
    });
    const second = newProfile(drafts({ profiles: [first] }));
    const third = newProfile(drafts({ profiles: [first, second] }));
    expect([second.id, third.id]).toEqual(["profile-2", "profile-3"]);
  });

  it("take their rules with them when removed, and keep the page from saving while one has no name", () => {
    const set = drafts({
      profiles: [
        { id: "profile", name: "Wolt" },
        { id: "profile-2", name: "  " },
      ],
      rules: [
        { match: { platform: "wolt" }, profileId: "profile" },
        { match: {}, profileId: "profile-2" },
      ],
    });
    const needsName = "every document profile needs a name";
    expect(documentsPageProblems(set, needsName)).toEqual([needsName]);
    const left = withoutProfile(set, "profile-2");
    expect(left).toEqual({ profiles: [{ id: "profile", name: "Wolt" }], rules: [set.rules[0]] });
    expect(documentsPageProblems({ ...set, ...left }, needsName)).toEqual([]);
  });
});

describe("what is typed on the documents page", () => {
  it.each([
    ["0", 1],
    ["abc", 1],
    ["-4", 1],
    ["2.5", 1],
    ["1200", 1200],
  ])("stores the first receipt number %j as %j", (typed, stored) => expect(firstNumber(typed)).toBe(stored));

  it("cuts a prefix to eight characters and trims it", () => {
    expect(receiptPrefix("  ABCDEFGHIJ ")).toBe("ABCDEFGH");
  });

  it.each([
    ["", undefined],
    ["x", undefined],
    ["0", undefined],
    ["14.7", 14],
  ])("stores due days %j as %j", (typed, stored) => expect(dueDays(typed)).toBe(stored));

  it("stores the ticked accounts, and none when every one is ticked", () => {
    const all = ["a", "b", "c"];
    const two = tickedAccounts(all, undefined, "b", false);
    expect(two).toEqual(["a", "c"]);
    expect(tickedAccounts(all, two, "b", true)).toBeUndefined();
  });

  it("links a chosen logo to the brand mark that it is", () => {
    const brands = [
      { slug: "aurora", name: "Aurora", logoUrl: "img/old" },
      { slug: "night", name: "Night", logos: { icon: "img/moon" } },
    ];
    expect(withLogo({}, "img/moon", brands)).toEqual({
      logo: "img/moon",
      logoRef: { brand: "night", mark: "icon" },
    });
    expect(withLogo({}, "img/old", brands)).toMatchObject({ logoRef: { brand: "aurora", mark: "wordmark" } });
    expect(withLogo({ logo: "img/moon", logoRef: {} }, undefined, brands)).toEqual({});
  });
});

describe("a logo on a thermal head", () => {
  const histogram = (levels: Record<number, number>) =>
    Array.from({ length: 256 }, (_, level) => levels[level] ?? 0);

  it("parts dark ink from light paper between the two", () => {
    const cut = otsuThreshold(histogram({ 40: 100, 50: 80, 200: 300, 210: 50 }));
    expect(cut).toBeGreaterThanOrEqual(50);
    expect(cut).toBeLessThan(200);
  });

  it("prints at 128 when the picture is empty or has no contrast to speak of", () => {
    expect(otsuThreshold(histogram({}))).toBe(128);
    expect(otsuThreshold(histogram({ 100: 10, 120: 10 }))).toBe(128);
  });

  it("weighs the channels as the eye does", () => {
    expect([luminance(255, 255, 255), luminance(255, 0, 0), luminance(0, 255, 0)]).toEqual([255, 54, 182]);
  });
});

describe("a document's title on a printer's character set", () => {
  const printer = (encoding: "ascii" | "translit" | "utf8") =>
    ({ id: encoding, name: "Counter", encoding }) as Parameters<typeof foldedOn>[1][number];

  it("is told only where it changes, and as nothing at all where nothing is left", () => {
    const georgian = "გაყიდვის ქვითარი";
    expect(foldedOn(georgian, [printer("ascii"), printer("translit"), printer("utf8")])).toEqual([
      { printer: printer("ascii"), rendered: "" },
      { printer: printer("translit"), rendered: "gaqidvis kvitari" },
    ]);
    expect(foldedOn("SALES RECEIPT", [printer("ascii")])).toEqual([]);
  });
});

describe("a language's letters on a printer's character set", () => {
  const printer = (encoding: "ascii" | "translit" | "utf8" | "cp852") =>
    ({ id: encoding, name: "Counter", encoding }) as Parameters<typeof letterLoss>[1][number];
  const all = [printer("ascii"), printer("translit"), printer("cp852"), printer("utf8")];
  const seen = (sample: string) =>
    letterLoss({ name: sample, words: "" }, all).map(
      ({ printer: { encoding }, lost, nothing, latinHelps }) => ({
        encoding,
        lost: lost.join(""),
        nothing,
        latinHelps,
      }),
    );

  it.each<[string, string, ReturnType<typeof seen>]>([
    // Hebrew keeps no letter under "ascii", and "translit" gives it Latin ones; "cp852" prints question marks.
    [
      "Hebrew",
      "עברית קבלה",
      [
        { encoding: "ascii", lost: "עבריתקלה", nothing: true, latinHelps: true },
        { encoding: "translit", lost: "עבריתקלה", nothing: false, latinHelps: false },
        { encoding: "cp852", lost: "עבריתקלה", nothing: true, latinHelps: true },
      ],
    ],
    // Arabic has no Latin form at all.
    [
      "Arabic",
      "العربية",
      [
        { encoding: "ascii", lost: "العربية", nothing: true, latinHelps: false },
        { encoding: "translit", lost: "العربية", nothing: true, latinHelps: false },
        { encoding: "cp852", lost: "العربية", nothing: true, latinHelps: false },
      ],
    ],
    // Czech loses only its marks, once each, and prints the rest; code page 852 keeps them.
    [
      "Czech",
      "Čeština Účtenka",
      [
        { encoding: "ascii", lost: "ČšÚč", nothing: false, latinHelps: false },
        { encoding: "translit", lost: "ČšÚč", nothing: false, latinHelps: false },
      ],
    ],
    ["English", "English Receipt", []],
  ])("%s", (_, sample, expected) => {
    expect(seen(sample)).toEqual(expected);
  });

  it("says that names print as nothing where the language's script goes, though the receipt's words are English", () => {
    const [ascii] = letterLoss({ name: "עברית", words: "Receipt Total" }, [printer("ascii")]);
    expect(ascii).toMatchObject({ nothing: true, latinHelps: true, rendered: "Receipt Total" });
  });
});
