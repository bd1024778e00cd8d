import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { commands, type LanStatus } from "@/native/bindings.gen";
import { queryClient } from "@/native/query";
import { PairingDialog } from "./pairing-dialog";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/native/bindings.gen", async (original) => {
  const real = await original<typeof import("@/native/bindings.gen")>();
  return { ...real, commands: { ...real.commands, generatePairingCode: vi.fn(), pairingCodeAlive: vi.fn() } };
});

const container = document.body.appendChild(document.createElement("div"));
afterEach(() => queryClient.clear());

it.each([
  [true, "pick this master", ["192.168.1.20"], "192.168.1.20:8443"],
  [false, "type an address shown below", ["192.168.1.20"], "192.168.1.20:8443"],
  // Off every network, the address that the steps point to says so.
  [false, "type an address shown below", [], "AddressNot on a network"],
])(
  "says to pick this master only while it announces itself (%s)",
  async (advertising, step, addresses, shown) => {
    vi.mocked(commands.generatePairingCode).mockResolvedValue({
      status: "ok",
      data: { code: "482913", ttlSeconds: 300 },
    } as never);
    vi.mocked(commands.pairingCodeAlive).mockResolvedValue({ status: "ok", data: true } as never);
    const status = {
      enabled: true,
      advertise: true,
      advertising,
      port: 8443,
      listeningOn: 8443,
      addresses,
      certSha256: "ab".repeat(32),
    } as unknown as LanStatus;
    const root = createRoot(container);
    await act(async () => root.render(<PairingDialog status={status} devices={[]} onClose={() => {}} />));
    await vi.waitFor(() => expect(document.body.textContent).toContain(shown));
    const text = document.body.textContent ?? "";
    expect(text).toContain(step);
    expect(text.includes("pick this master")).toBe(advertising);
    act(() => root.unmount());
  },
);
