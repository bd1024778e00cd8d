import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { CheckboxGroup } from "./checkbox-group";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

let unmount = () => {};
afterEach(() => {
  unmount();
  document.body.replaceChildren();
});

const CHOICES = ["dine_in", "takeaway", "delivery"] as const;

it("keeps what is ticked in the order of its choices, whichever is pressed", () => {
  const onChange = vi.fn();
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() =>
    root.render(
      <CheckboxGroup choices={CHOICES} value={["delivery"]} label={(kind) => kind} onChange={onChange} />,
    ),
  );
  unmount = () => act(() => root.unmount());
  const box = (name: string) =>
    [...document.querySelectorAll("label")]
      .find((label) => label.textContent === name)
      ?.querySelector("button");

  act(() => box("dine_in")?.click());
  expect(onChange).toHaveBeenLastCalledWith(["dine_in", "delivery"]);
  act(() => box("delivery")?.click());
  expect(onChange).toHaveBeenLastCalledWith([]);
});
