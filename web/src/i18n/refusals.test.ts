import { describe, expect, it } from "vitest";
import { fixedT } from "./catalogue";
import english from "./locales/en/refusals.json";
import { knownSentence, patternsOf, translateSentence } from "./refusals";

/** The parts that name one of a list's phrases. */
const PHRASES = new Set(["act", "claims", "doing", "done", "granting", "noun", "rule", "step", "what"]);

// A language whose texts say what they were given, so that a test sees which text was chosen and what went in.
const lookup = (key: string, values: Record<string, unknown>) => {
  const { defaultValue: _, ...parts } = values;
  return `${key}(${Object.entries(parts)
    .map(([name, value]) => `${name}=${String(value)}`)
    .join(",")})`;
};

describe("a native sentence in another language", () => {
  const patterns = patternsOf({
    not_found: {
      order_x_not_found: "order {{orderId}} not found",
      order_item_x_not_found: "order item {{lineId}} not found",
    },
    stale: { price_mismatch: "price mismatch for {{id}}: sent {{sent}}, menu says {{price}}" },
    failed: {
      update_check_failed_x: "update check failed: {{message}}",
      could_not_reach_x: "could not reach {{host}}",
    },
    forbidden: {
      closed: "this order is closed (see the counter)",
      x_needs_someone_who_may_x: "{{doing}} needs someone who may {{permission}}",
    },
    illegal_state: { order_x_is_x: "order {{orderId}} is {{orderStatus}}" },
    doing: { lowering_a_tip: "lowering a tip" },
  });

  it.each<[string, string | undefined, string]>([
    ["order 0190 not found", "NOT_FOUND", "refusals.not_found.order_x_not_found(orderId=0190)"],
    // The sentence with more words of its own wins over one that would swallow them as a part.
    ["order item 7 not found", "NOT_FOUND", "refusals.not_found.order_item_x_not_found(lineId=7)"],
    [
      "price mismatch for latte: sent 350, menu says 380",
      "STALE",
      "refusals.stale.price_mismatch(id=latte,sent=350,price=380)",
    ],
    // Words that a pattern would read as its own syntax are matched as they stand.
    ["this order is closed (see the counter)", "FORBIDDEN", "refusals.forbidden.closed()"],
    ["this order is closed see the counter", "FORBIDDEN", "this order is closed see the counter"],
    // A failure that carries its cause says both in the language.
    [
      "update check failed: could not reach feed.example",
      "failed",
      "refusals.failed.update_check_failed_x(message=refusals.failed.could_not_reach_x(host=feed.example))",
    ],
    // The act is one of the listed phrases, and the permission goes by its name on the roles screen.
    [
      "lowering a tip needs someone who may order.refund",
      "FORBIDDEN",
      "refusals.forbidden.x_needs_someone_who_may_x(doing=refusals.doing.lowering_a_tip(),permission=tessaron.roles.permission.order.refund())",
    ],
    // An act that is none of the listed phrases is not set into the sentence: the whole comes as it came.
    ["tipping needs someone who may x", "FORBIDDEN", "tipping needs someone who may x"],
    // A status goes by the word that its screen shows, and a word it has none for stays as it came.
    [
      "order 12 is written_off",
      "ILLEGAL_STATE",
      "refusals.illegal_state.order_x_is_x(orderId=12,orderStatus=tessaron.status.written_off())",
    ],
    ["order 12 is Open", "ILLEGAL_STATE", "refusals.illegal_state.order_x_is_x(orderId=12,orderStatus=Open)"],
    // A failure that passes a peer's rejection on is found among the rejections.
    ["order 12 not found", "failed", "refusals.not_found.order_x_not_found(orderId=12)"],
    // A rejection is looked for under its own code only.
    ["could not reach x", "NOT_FOUND", "could not reach x"],
    ["order 5 not found", undefined, "refusals.not_found.order_x_not_found(orderId=5)"],
    // Nothing of the list: the sentence comes as it is, parts and all.
    ["the drawer is jammed", "failed", "the drawer is jammed"],
    ["order 5 not found.", "NOT_FOUND", "order 5 not found."],
  ])("%s (%s)", (sentence, code, shown) => {
    expect(translateSentence(sentence, code, lookup, patterns)).toBe(shown);
  });

  it.each([
    [
      "only a booked reservation can be seated — this one is no_show",
      "ILLEGAL_STATE",
      "nur eine gebuchte Reservierung kann platziert werden — diese hat den Status Nicht erschienen",
    ],
    [
      "you cannot give Barista order.refund — you do not hold it yourself",
      "FORBIDDEN",
      "Sie können die Berechtigung „Erstatten und Rückgaben annehmen“ nicht an Barista vergeben — Sie haben sie selbst nicht",
    ],
    [
      "item is fired, qty is editable until the kitchen sees the line",
      "ILLEGAL_STATE",
      "Artikel hat den Status An die Küche gesendet, die Menge lässt sich nur ändern, bis die Küche die Position sieht",
    ],
    // Two states of one kind in one sentence, each by its word on the kitchen screen.
    [
      "cannot bump ready → in_progress (forward transitions only)",
      "ILLEGAL_STATE",
      "Fertig → In Zubereitung lässt sich nicht abhaken (nur Schritte nach vorn)",
    ],
  ])("in German: %s", async (sentence, code, shown) => {
    const german = await fixedT("de");
    expect(translateSentence(sentence, code, german)).toBe(shown);
  });

  // What a part may carry: a known sentence or phrase, a name of the venue's own, something typed, or a value; words of
  // a system's own message are none of them, and a sentence that would carry them is not the pattern.
  describe("translated only as a whole", () => {
    const system = patternsOf({
      illegal_state: { x_is_x: "{{noun}} is {{state}}", x_is_off: "{{key}} is off" },
      failed: {
        restore_failed_x: "restore failed: {{error}}",
        x_os_error_x: "{{errorNumber}} (os error {{errorNumber2}})",
        io_x: "io: {{message}}",
        could_not_open_x_x: "could not open {{path}}: {{lastError}}",
        the_spooler_refused_the_job_for_x: "the spooler refused the job for '{{name}}'",
      },
      stale: { x_is_not_in_the_menu_for_brand_x: "{{catalogItemId}} is not in the menu for brand {{brand}}" },
      noun: { the_drawer: "the drawer" },
    });

    it.each<[string, string, string | undefined]>([
      // A whole known sentence, and one that carries another.
      [
        "the drawer is open",
        "ILLEGAL_STATE",
        "refusals.illegal_state.x_is_x(noun=refusals.noun.the_drawer(),state=open)",
      ],
      [
        "restore failed: kiosk.enabled is off",
        "failed",
        "refusals.failed.restore_failed_x(error=refusals.illegal_state.x_is_off(key=kiosk.enabled))",
      ],
      // Known patterns with their values: a number, a name of the venue's own, a path with spaces, a quoted name.
      [
        "io: 404 (os error 111)",
        "failed",
        "refusals.failed.x_os_error_x(errorNumber=refusals.failed.io_x(message=404),errorNumber2=111)",
      ],
      [
        "latte is not in the menu for brand Pizza Place",
        "STALE",
        "refusals.stale.x_is_not_in_the_menu_for_brand_x(catalogItemId=latte,brand=Pizza Place)",
      ],
      [
        "could not open /srv/My Backups/a.tsb: EACCES",
        "failed",
        "refusals.failed.could_not_open_x_x(path=/srv/My Backups/a.tsb,lastError=EACCES)",
      ],
      [
        "the spooler refused the job for 'Bar printer 2'",
        "failed",
        "refusals.failed.the_spooler_refused_the_job_for_x(name=Bar printer 2)",
      ],
      // A system's own words in a part: nothing is known, so nothing is half translated.
      ["SQLite: file is not a database", "failed", undefined],
      ["restore failed: SQLite: file is not a database", "failed", undefined],
      ["io: Connection refused (os error 111)", "failed", undefined],
      ["could not open /srv/a.tsb: No such file or directory (os error 2)", "failed", undefined],
      ["the drawer is not a database", "ILLEGAL_STATE", undefined],
    ])("%s (%s)", (sentence, code, shown) => {
      expect(knownSentence(sentence, code, lookup, system)).toBe(shown);
      expect(translateSentence(sentence, code, lookup, system)).toBe(shown ?? sentence);
    });

    it.each<[string, string, string]>([
      [
        "restore failed: SQLite: file is not a database",
        "failed",
        "restore failed: SQLite: file is not a database",
      ],
      ["io: Connection refused (os error 111)", "failed", "io: Connection refused (os error 111)"],
      ["tipping requires approval", "APPROVAL_REQUIRED", "tipping requires approval"],
      ["kiosk.enabled is off", "INVARIANT", "kiosk.enabled ist ausgeschaltet"],
      ["io: 404 (os error 111)", "failed", "E/A: 404 (Systemfehler 111)"],
    ])("in German: %s", async (sentence, code, shown) => {
      const german = await fixedT("de");
      expect(translateSentence(sentence, code, german)).toBe(shown);
    });
  });

  it("falls back to the English sentence where the language has no text yet", () => {
    const fallback = (_key: string, values: Record<string, unknown>) => String(values.defaultValue);
    expect(translateSentence("order 9 not found", "NOT_FOUND", fallback, patterns)).toBe("order 9 not found");
  });

  it("reads every sentence of the native list as itself", () => {
    const all = patternsOf(english.refusals);
    const misread: string[] = [];
    for (const [code, texts] of Object.entries(english.refusals))
      for (const [key, text] of Object.entries(texts)) {
        // Each varying part filled with a word that no sentence has, as an identifier would be, or where the part
        // names one of a list's phrases, with the first of them.
        const sentence = text.replace(/\{\{(\w+)\}\}/g, (_, name: string) => {
          const phrases = (english.refusals as Record<string, Record<string, string>>)[
            name.replace(/\d+$/, "")
          ];
          return phrases && PHRASES.has(name) ? (Object.values(phrases)[0] ?? "") : "Q7Z";
        });
        const found = translateSentence(sentence, code.toUpperCase(), (k) => k, all);
        if (
          found !== `refusals.${code}.${key}` &&
          !sameWords(english.refusals, found, text) &&
          !narrower(english.refusals, found, sentence)
        )
          misread.push(`${code}.${key} read as ${found}`);
      }
    expect(misread).toEqual([]);
  });
});

/** Two sentences written alike but for how many parts run together ("{{a}}: {{b}}{{c}}"): either one is right. */
function sameWords(sections: Record<string, Record<string, string>>, key: string, text: string): boolean {
  const [, code = "", own = ""] = key.split(".");
  const other = sections[code]?.[own];
  const words = (sentence: string) => sentence.replace(/(\{\{\w+\}\})+/g, "{}");
  return other !== undefined && words(other) === words(text);
}

/** A sentence that has a listed phrase as its own words ("item is {{lineStatus}}" for "{{noun}} is {{state}}"). */
function narrower(sections: Record<string, Record<string, string>>, key: string, sentence: string): boolean {
  const [, code = "", own = ""] = key.split(".");
  const other = sections[code]?.[own];
  return (
    other !== undefined &&
    (patternsOf({ [code]: { [own]: other } })
      .get(code)?.[0]
      ?.match.test(sentence) ??
      false)
  );
}
