import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { CommittedText } from "./committed-text";
import { DigitsInput } from "./input";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

let unmount = () => {};
afterEach(() => {
  unmount();
  document.body.replaceChildren();
});

function draw(element: React.ReactElement) {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(element));
  unmount = () => act(() => root.unmount());
  const box = document.querySelector("input") as HTMLInputElement;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;
  return {
    box,
    type: (text: string) =>
      act(() => {
        box.focus();
        setValue?.call(box, text);
        box.dispatchEvent(new Event("input", { bubbles: true }));
      }),
    leave: () => act(() => box.blur()),
    enter: () => act(() => box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }))),
  };
}

it("reports a text once it is left or entered, and then shows what it was given again", () => {
  const onCommit = vi.fn();
  const { box, type, leave, enter } = draw(
    <CommittedText aria-label="Group" value="Trade" onCommit={onCommit} />,
  );

  type("Wholesale");
  expect(onCommit).not.toHaveBeenCalled();
  expect(box.value).toBe("Wholesale");
  leave();
  expect(onCommit).toHaveBeenCalledExactlyOnceWith("Wholesale");
  // Nothing took it on, so the box shows the stored name again.
  expect(box.value).toBe("Trade");

  type("Retail");
  enter();
  expect(onCommit).toHaveBeenLastCalledWith("Retail");

  onCommit.mockClear();
  type("Trade");
  leave();
  leave();
  expect(onCommit).not.toHaveBeenCalled();
});

it("holds the text while its write runs, and keeps what was typed when the write is refused", async () => {
  let answer = (_taken: boolean) => {};
  const onCommit = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
  const { box, type, leave } = draw(<CommittedText aria-label="Host" value="mail.old" onCommit={onCommit} />);

  type("mail.new");
  leave();
  expect(box.value).toBe("mail.new");
  await act(async () => answer(false));
  expect(box.value).toBe("mail.new");

  act(() => box.focus());
  leave();
  expect(onCommit).toHaveBeenCalledTimes(2);
  await act(async () => answer(true));
  expect(box.value).toBe("mail.old");
});

it("keeps only the digits of what is typed or pasted", () => {
  const onValueChange = vi.fn();
  const { type } = draw(<DigitsInput aria-label="Seconds" value="" onValueChange={onValueChange} />);
  type("1 2-a3");
  expect(onValueChange).toHaveBeenCalledExactlyOnceWith("123");
});
