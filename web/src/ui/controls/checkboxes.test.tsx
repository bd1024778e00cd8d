import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { Checkboxes } from "./checkboxes";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

let unmount = () => {};
afterEach(() => {
  unmount();
  document.body.replaceChildren();
});

const OPTIONS = [
  { value: "kitchen", label: "Kitchen" },
  { value: "bar", label: "Bar" },
  { value: "receipt", label: "Receipt", disabled: true },
];

function draw(value: string[], onChange: (value: string[]) => void) {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(<Checkboxes options={OPTIONS} value={value} onChange={onChange} />));
  unmount = () => act(() => root.unmount());
  const box = (label: string) =>
    [...document.querySelectorAll("label")]
      .find((each) => each.textContent === label)
      ?.querySelector("button");
  return { press: (label: string) => act(() => box(label)?.click()), box };
}

it("gives those ticked in the options' order, whatever order they were ticked in", () => {
  const onChange = vi.fn();
  const { press } = draw(["bar"], onChange);

  press("Kitchen");
  expect(onChange).toHaveBeenLastCalledWith(["kitchen", "bar"]);
  press("Bar");
  expect(onChange).toHaveBeenLastCalledWith([]);
});

it("keeps an option that may not be chosen out of reach", () => {
  const onChange = vi.fn();
  const { press, box } = draw([], onChange);

  expect(box("Receipt")?.disabled).toBe(true);
  press("Receipt");
  expect(onChange).not.toHaveBeenCalled();
});
