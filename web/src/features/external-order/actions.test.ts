import { beforeAll, expect, it } from "vitest";
import { applyLanguage } from "@/i18n";
import { CommandError } from "@/native/answer";
import type { RejectionCode } from "@/native/bindings.gen";
import { failure } from "./actions";

const refused = (code: RejectionCode, message: string) =>
  new CommandError({ kind: "rejected", rejection: { code, message, permission: null, reason: null } });

beforeAll(() => applyLanguage("de"));

it.each([
  // The English on the wire says that the platform no longer knows the order; the board says it in German.
  [
    "external order not found",
    refused("NOT_FOUND", "external order not found"),
    "externe Bestellung nicht gefunden",
    true,
  ],
  [
    "external order already received",
    refused("ILLEGAL_STATE", "external order already received"),
    "externe Bestellung schon empfangen",
    false,
  ],
  // What a platform answered is its own words.
  ["a platform's answer", new Error("store closed"), "store closed", false],
])("tells “%s” on the board in the screen's language", (_, error, said, disowned) => {
  expect(failure(error)).toMatchObject({ message: said, disowned });
});
