import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { SendingSwitch } from "./sending-switch";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

let unmount = () => {};
afterEach(() => {
  unmount();
  document.body.replaceChildren();
});

it("holds still while its change goes, and is free again once it has answered", async () => {
  let answer = () => {};
  const send = vi.fn(() => new Promise<void>((resolve) => (answer = resolve)));
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  act(() => root.render(<SendingSwitch label="Automatic stock updates" checked={false} send={send} />));
  unmount = () => act(() => root.unmount());
  const toggle = document.querySelector("button") as HTMLButtonElement;

  act(() => toggle.click());
  act(() => toggle.click());
  expect(send).toHaveBeenCalledTimes(1);
  expect(send).toHaveBeenCalledWith(true);
  expect(toggle.disabled).toBe(true);

  await act(async () => answer());
  expect(toggle.disabled).toBe(false);
});
