import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { RejectDialog } from "./reject-dialog";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

const button = (name: string) =>
  [...document.querySelectorAll("button")].find((each) => each.textContent === name) as HTMLButtonElement;

it("refuses with a listed reason, or with staff's own words once they are typed", async () => {
  const onReject = vi.fn();
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  await act(async () => root.render(<RejectDialog code="#A12" onReject={onReject} onClose={() => {}} />));

  await act(async () => button("Too busy right now — cannot prepare this in time").click());
  expect(button("Confirm reject").disabled).toBe(true);
  const other = document.querySelector("input") as HTMLInputElement;
  await act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(other, "  Oven broken ");
    other.dispatchEvent(new Event("input", { bubbles: true }));
  });
  await act(async () => button("Confirm reject").click());

  expect(onReject.mock.calls).toEqual([
    ["Too busy right now — cannot prepare this in time"],
    ["Oven broken"],
  ]);
  await act(async () => root.unmount());
});
