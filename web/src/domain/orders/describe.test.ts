import { afterAll, beforeAll, expect, it } from "vitest";
import { applyLanguage } from "@/i18n";
import { shareName } from "./describe";

beforeAll(() => applyLanguage("es"));
afterAll(() => applyLanguage("en"));

it.each([
  ["Share of #42", "Parte del pedido #42"],
  ["Share of #42-1", "Parte del pedido #42-1"],
  ["Share of the bill", "Parte de la cuenta"],
])("a share that the engine names %j reads in the screen's language", (engineName, shown) => {
  expect(shareName(engineName)).toBe(shown);
});
