import { act, useState } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { Input } from "./input";
import { charCount, fitText } from "./text-limit";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

it.each<[string, string, string, number, string, boolean]>([
  ["typed within the limit", "abc", "abcd", 5, "abcd", false],
  ["a paste at the end", "ab", "ab12345", 5, "ab123", true],
  ["a paste in the middle keeps what follows", "abyz", "ab12345yz", 6, "ab12yz", true],
  ["a paste over a selection", "abXXyz", "ab12345yz", 6, "ab12yz", true],
  ["a full box takes nothing more", "abcde", "abcdef", 5, "abcde", true],
  ["an emoji is one character", "ab", "ab😀😀", 3, "ab😀", true],
  ["taking away from a text already too long", "abcdefg", "abcdef", 5, "abcdef", false],
  ["growing a text already too long", "abcdefg", "abcdefgh", 5, "abcdefg", true],
])("%s", (_, before, after, limit, expected, cut) => {
  const fitted = fitText(before, after, limit);
  expect([fitted.text, fitted.cut]).toEqual([expected, cut]);
  expect(charCount(fitted.text)).toBeLessThanOrEqual(Math.max(limit, charCount(before)));
});

let seen = "";

function Box() {
  const [value, setValue] = useState("Tab ");
  seen = value;
  return <Input aria-label="Tab" limit={10} value={value} onValueChange={setValue} />;
}

it("cuts a paste to the limit, keeps the caret after it, and says so beside the box", () => {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(<Box />));
  const box = document.querySelector("input") as HTMLInputElement;
  const note = () => document.querySelector("[data-slot=text-count]")?.textContent;
  expect(note()).toBe("");

  const paste = (text: string) =>
    act(() => {
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;
      setValue?.call(box, text);
      box.dispatchEvent(new Event("input", { bubbles: true }));
    });
  paste("Tab 12345678901234");
  expect([seen, box.value, box.selectionStart]).toEqual(["Tab 123456", "Tab 123456", 10]);
  expect(note()).toBe("Only 10 characters fit — the rest was left out");
  expect(box.getAttribute("aria-describedby")).toContain("count");

  paste("Tab 12345");
  expect(note()).toBe("9 / 10");
  paste("Tab 1");
  expect(note()).toBe("");
  act(() => root.unmount());
});
