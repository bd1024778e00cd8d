import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { type DeviceRole, type LinkStatus, useDeviceStore } from "@/domain/device";
import { useUpdateState } from "@/domain/update/state";
import { ConnectionBanner } from "./connection-banner";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/domain/master", () => ({ useMasterInfo: () => ({ version: "0.6.0", olderThanThis: false }) }));
vi.mock("@/domain/update/possible", () => ({ useUpdatePossible: () => true }));

async function bannerOf(role: DeviceRole, link: LinkStatus): Promise<string> {
  useDeviceStore.setState({
    profile: { role } as ReturnType<typeof useDeviceStore.getState>["profile"],
    link,
  });
  useUpdateState.setState({ state: { phase: "checking" } });
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () => root.render(<ConnectionBanner />));
  const text = container.textContent ?? "";
  act(() => root.unmount());
  container.remove();
  return text;
}

it.each<[DeviceRole, LinkStatus, string]>([
  ["terminal", "connecting", "Connecting to the master…"],
  ["terminal", "stale", "Connection to the master lost"],
  // A customer display tells it in its own notice, in words for guests, and a kiosk sends them to the counter.
  ["display", "connecting", ""],
  ["display", "stale", ""],
  ["kiosk", "stale", ""],
  // What stopped at its newer master's event says so wherever it stands, in the words of the device.
  ["display", "behind_master", "This device needs the master's newer version"],
  ["kiosk", "behind_master", "This device needs the master's newer version"],
  ["kds", "behind_master", "This device needs the master's newer version"],
  ["terminal", "behind_master", "This till needs the master's newer version"],
])("on a %s whose link is %s it says what staff must know", async (role, link, said) => {
  const text = await bannerOf(role, link);
  if (said === "") expect(text).toBe("");
  else expect(text).toContain(said);
});
