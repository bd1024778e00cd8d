import { act, type ReactNode } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { applyNumpadKey, type NumpadRules } from "./input-rule";
import { Numpad } from "./numpad";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

it.each<[string, string, NumpadRules, string]>([
  ["0", "7", {}, "7"],
  ["0", "7", { keepLeadingZeros: true }, "07"],
  ["", ".", { decimalSeparator: "," }, "0,"],
  ["12.5", ".", {}, "12.5"],
  ["12", ".", { allowDecimal: false }, "12"],
  ["12", ".", { maxDecimals: 0 }, "12"],
  ["3.14", "1", {}, "3.14"],
  ["3,1", "5", {}, "3,15"],
  ["123456789012", "3", {}, "123456789012"],
  ["123456789012", "Del", {}, "12345678901"],
])("%j and the key %j under %j give %j", (value, key, rules, expected) => {
  expect(applyNumpadKey(value, key, rules)).toBe(expected);
});

it("gives the keyboard to the newest keypad, and back when that leaves", () => {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  const [onScreen, onDialog] = [vi.fn(), vi.fn()];
  const show = (dialog: ReactNode) =>
    act(() =>
      root.render(
        <>
          <Numpad value="" onChange={onScreen} />
          {dialog}
          <input />
        </>,
      ),
    );
  const type = (key: string) => window.dispatchEvent(new KeyboardEvent("keydown", { key }));

  show(null);
  show(<Numpad value="" onChange={onDialog} />);
  type("1");
  show(null);
  type("2");
  document.querySelector("input")?.focus();
  type("3");

  expect(onDialog.mock.calls).toEqual([["1"]]);
  expect(onScreen.mock.calls).toEqual([["2"]]);
});
