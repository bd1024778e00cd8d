import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { readServiceGate } from "@/domain/update/gate";
import { installUpdate, useUpdateState } from "@/domain/update/state";
import { confirm } from "@/ui";
import { UpdatePanel } from "./update-panel";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/domain/update/gate", () => ({ readServiceGate: vi.fn() }));
vi.mock("@/domain/update/possible", () => ({ useUpdatePossible: () => true }));
vi.mock("@/domain/update/state", async (original) => ({
  ...(await original<typeof import("@/domain/update/state")>()),
  installUpdate: vi.fn(async () => true),
}));
vi.mock("@/ui", async (original) => ({ ...(await original<typeof import("@/ui")>()), confirm: vi.fn() }));

afterEach(() => vi.clearAllMocks());

it.each([
  ["goes ahead when nothing is open", false, true],
  ["asks first when a register opened after the offer was read, and stops at a no", false, false],
  ["asks first when a register opened after the offer was read, and installs at a yes", true, true],
])("Install & restart %s", async (name, agreed, installs) => {
  const opensLater = name.startsWith("asks");
  vi.mocked(readServiceGate)
    .mockResolvedValueOnce({ kind: "clear" })
    .mockResolvedValue(opensLater ? { kind: "register_open" } : { kind: "clear" });
  vi.mocked(confirm).mockResolvedValue(agreed);
  useUpdateState.setState({ state: { phase: "available", version: "2.0.0", notes: null, at: 0 } });
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () => root.render(<UpdatePanel />));
  const install = [...container.querySelectorAll("button")].find(
    (b) => b.textContent === "Install & restart",
  );
  await act(async () => install?.click());

  expect(vi.mocked(confirm).mock.calls.map(([asked]) => asked.description)).toEqual(
    opensLater
      ? ["A register is open on this device. Installing restarts the app and interrupts the service."]
      : [],
  );
  expect(installUpdate).toHaveBeenCalledTimes(installs ? 1 : 0);
  act(() => root.unmount());
  container.remove();
});
