import { expect, it } from "vitest";
import { customerOptions } from "./options";

it.each([
  [
    "a stored shape keeps what it can use and takes the country's for the rest",
    '{"individual": {"by": "custom", "pattern": "M\\\\d{3}", "hint": 4}, "company": {"by": "sometimes", "country": "ge"}}',
    { individual: { by: "custom", pattern: "M\\d{3}" }, company: { by: "country", country: "GE" } },
  ],
  [
    "a custom shape without a pattern, or none stored, is the country's",
    '{"individual": {"by": "custom", "pattern": " "}, "company": "none"}',
    { individual: { by: "country" }, company: { by: "country" } },
  ],
  ["a text that does not read", "{broken", { individual: { by: "country" }, company: { by: "country" } }],
])("%s", (_, text, shapes) => {
  expect(customerOptions.idShapes.parse(text)).toEqual(shapes);
});
