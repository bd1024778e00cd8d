// The working papers' settings are written by older builds too: a value that no longer reads takes its default,
// and the rest of the document stands.

import { expect, it } from "vitest";
import { bagSlipSettings, drawer, kitchenSettings, reportSettings } from "./config";

it("reads an older kitchen document, a value that does not fit taking its default", () => {
  const read = kitchenSettings.parse(
    '{"copies": 2.7, "dateFormat": "D/M", "timeFormat": "12h", "buzzer": "yes"}',
  );
  expect(read).toEqual({ timeFormat: "12h", timeSeconds: false, buzzer: false, copies: 2 });
});

it("reads an older bag slip and report document the same way", () => {
  expect(
    bagSlipSettings.parse('{"enabled": true, "copies": 9, "footerLines": ["Enjoy!", " "]}'),
  ).toMatchObject({
    enabled: true,
    printOn: "auto",
    copies: 3,
    footerLines: ["Enjoy!"],
  });
  expect(
    reportSettings.parse('{"noteLines": 2.5, "legalEntityLine": 0, "signatureLabels": ["Cashier", " "]}'),
  ).toEqual({
    legalEntityLine: "auto",
    signatureLabels: ["Cashier"],
    noteLines: 2,
  });
});

it("opens the drawer on a cash tender unless it says otherwise, and keeps what this build does not know", () => {
  expect(drawer.parse(undefined)).toBeUndefined();
  expect(drawer.parse('{"printerId": "bar", "pulseMs": 120}')).toEqual({
    printerId: "bar",
    pulseMs: 120,
    kickOn: ["cash_tender"],
  });
  expect(drawer.parse('{"kickOn": ["register_open", "sometimes"]}')).toMatchObject({
    kickOn: ["register_open"],
  });
});
