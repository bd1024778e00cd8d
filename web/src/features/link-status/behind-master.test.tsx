import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, expect, it, vi } from "vitest";
import { useDeviceStore } from "@/domain/device";
import { checkForUpdate, installUpdate, type UpdatePhase, useUpdateState } from "@/domain/update/state";
import { ConnectionBanner } from "./connection-banner";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);
vi.mock("@/domain/master", () => ({ useMasterInfo: () => ({ version: "0.6.0", olderThanThis: false }) }));
const possible = vi.hoisted(() => ({ value: true }));
vi.mock("@/domain/update/possible", () => ({ useUpdatePossible: () => possible.value }));
vi.mock("@/domain/update/state", async (original) => ({
  ...(await original<typeof import("@/domain/update/state")>()),
  installUpdate: vi.fn(async () => true),
  checkForUpdate: vi.fn(async () => {}),
}));

afterEach(() => {
  vi.clearAllMocks();
  possible.value = true;
});

async function banner(state: UpdatePhase) {
  useDeviceStore.setState({
    profile: { role: "terminal" } as ReturnType<typeof useDeviceStore.getState>["profile"],
    link: "behind_master",
  });
  useUpdateState.setState({ state });
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () => root.render(<ConnectionBanner />));
  const click = async (label: string) => {
    const button = [...container.querySelectorAll("button")].find((b) => b.textContent === label);
    expect(button, label).toBeDefined();
    await act(async () => button?.click());
  };
  const done = () => {
    act(() => root.unmount());
    container.remove();
  };
  return { text: container.textContent ?? "", click, done };
}

it("covers a till that stopped at its newer master's event and installs the update at a tap", async () => {
  const shown = await banner({ phase: "available", version: "0.6.0", notes: null, at: 0 });
  expect(shown.text).toContain("This till needs the master's newer version");
  expect(shown.text).toContain(
    "The master runs Tessaron POS 0.6.0, which records what this device's version",
  );
  await shown.click("Install version 0.6.0");
  expect(installUpdate).toHaveBeenCalledTimes(1);
  shown.done();
});

it.each<[string, UpdatePhase, string]>([
  ["looks", { phase: "checking" }, "Looking for the update…"],
  ["installs", { phase: "downloading", downloaded: 10 }, "Installing the update…"],
  ["found none", { phase: "current", at: 0 }, "No update for this device has been found yet."],
  ["failed", { phase: "failed", message: "x", at: 0 }, "The update could not be installed."],
])("says when it %s", async (_, state, said) => {
  const shown = await banner(state);
  expect(shown.text).toContain(said);
  if (state.phase === "current" || state.phase === "failed") {
    await shown.click("Look again");
    expect(checkForUpdate).toHaveBeenCalledTimes(1);
  }
  shown.done();
});

it("looks for the update itself when nothing has looked yet, as it says", async () => {
  const shown = await banner({ phase: "idle" });
  expect(shown.text).toContain("Looking for the update…");
  expect(checkForUpdate).toHaveBeenCalledTimes(1);
  shown.done();
});

it("sends a build that cannot update itself to the package, and looks for nothing", async () => {
  possible.value = false;
  const shown = await banner({ phase: "idle" });
  expect(shown.text).toContain("This build cannot update itself");
  expect(shown.text).toContain("A newer package installed with apt still takes its place");
  expect(shown.text).not.toContain("Looking for the update");
  expect(checkForUpdate).not.toHaveBeenCalled();
  shown.done();
});
