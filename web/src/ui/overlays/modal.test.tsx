import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { Modal } from "./modal";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

let unmount = () => {};
afterEach(() => {
  unmount();
  document.body.replaceChildren();
});

function draw(ready: boolean, run: () => Promise<unknown>) {
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(<Modal title="Receive" onClose={() => {}} act={{ label: "Receive", ready, run }} />));
  unmount = () => act(() => root.unmount());
  const form = document.querySelector("form") as HTMLFormElement;
  const button = [...document.querySelectorAll("button")].find((each) => each.textContent === "Receive");
  return { submit: () => act(() => form.requestSubmit()), button };
}

it("runs its act once however often it is submitted while it runs, and again once it has ended", async () => {
  let finish = () => {};
  const run = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
  const { submit, button } = draw(true, run);

  submit();
  submit();
  expect(run).toHaveBeenCalledTimes(1);
  expect(button?.disabled).toBe(true);

  await act(async () => finish());
  expect(button?.disabled).toBe(false);
  submit();
  expect(run).toHaveBeenCalledTimes(2);
});

it("does nothing on Enter while not enough has been entered", () => {
  const run = vi.fn(async () => {});
  const { submit, button } = draw(false, run);
  submit();
  expect(run).not.toHaveBeenCalled();
  expect(button?.disabled).toBe(true);
});
