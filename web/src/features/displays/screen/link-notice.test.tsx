import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it, vi } from "vitest";
import { type LinkStatus, useDeviceStore } from "@/domain/device";
import { LinkNotice } from "./link-notice";

vi.stubGlobal("IS_REACT_ACT_ENVIRONMENT", true);

async function noticeOf(link: LinkStatus): Promise<string> {
  useDeviceStore.setState({
    profile: { role: "display" } as ReturnType<typeof useDeviceStore.getState>["profile"],
    link,
  });
  const container = document.body.appendChild(document.createElement("div"));
  const root = createRoot(container);
  await act(async () => root.render(<LinkNotice />));
  const text = container.textContent ?? "";
  act(() => root.unmount());
  container.remove();
  return text;
}

it.each<[LinkStatus, string]>([
  [
    "behind_master",
    "This device needs the master's newer version — this screen may be out of date until it has it.",
  ],
  ["stale", "The master cannot be reached — this screen may be out of date."],
  ["connecting", "Connecting to the master…"],
  ["live", ""],
])("says of a link that is %s what the guests may be looking at", async (link, said) => {
  const text = await noticeOf(link);
  if (said === "") expect(text).toBe("");
  else expect(text).toContain(said);
  // A device that stopped for its master's newer version has a master that answers.
  if (link === "behind_master") expect(text).not.toContain("cannot be reached");
});
