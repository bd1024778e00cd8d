import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { commands } from "@/native/bindings.gen";
import { queryClient } from "@/native/query";
import { RefundDialog } from "./refund-dialog";
import { paidOrder, tender } from "./tender.fixture";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return { ...real, commands: { ...real.commands, getBusinessDate: vi.fn(), getRegister: vi.fn() } };
});

afterEach(() => {
  queryClient.clear();
  document.body.replaceChildren();
});

const tenderOfCash = tender("t1", "cash", 1000, { changeMinor: 230 });

it.each([
  { standing: "open", register: { id: "s1", businessDate: "2026-03-07" }, says: undefined, refunds: true },
  { standing: "closed", register: null, says: "The register is closed", refunds: false },
])("refunds a payment only while the register is open: $standing", async ({ register, says, refunds }) => {
  vi.mocked(commands.getBusinessDate).mockResolvedValue({ status: "ok", data: "2026-03-07" } as never);
  vi.mocked(commands.getRegister).mockResolvedValue({ status: "ok", data: register } as never);
  const root = createRoot(document.body.appendChild(document.createElement("div")));
  await act(async () =>
    root.render(
      <RefundDialog
        order={paidOrder([tenderOfCash])}
        tender={tenderOfCash}
        label="Cash"
        onClose={() => {}}
      />,
    ),
  );
  const button = (text: string) =>
    [...document.querySelectorAll("button")].find((each) => each.textContent?.startsWith(text));
  await vi.waitFor(() => expect(button("Complaint")).toBeDefined());
  await act(async () => button("Complaint")?.click());
  await vi.waitFor(() => expect(commands.getRegister).toHaveBeenCalled());
  await act(async () => {});

  // What stops it is told in the dialog, beside the button that it leaves off.
  if (says) expect(document.body.textContent).toContain(`${says}Open it on the Register screen`);
  else expect(document.body.textContent).not.toContain("The register is closed");
  expect((button("Refund ") as HTMLButtonElement).disabled).toBe(!refunds);
  act(() => root.unmount());
});
