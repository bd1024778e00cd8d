// Opening the preview window: the one open is focused when nothing new is asked, else opened afresh.

import { currentLanguage, t } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { type PreviewOptions, previewQuery, previewSize } from "./options";

const PREVIEW_WINDOW = "kiosk-preview";

export async function openKioskPreview(options: PreviewOptions): Promise<void> {
  const query = previewQuery(options, currentLanguage());
  if (query === undefined) throw new Error("the kiosk preview was asked for something it cannot show");
  const asked = Object.values(options).some((value) => value !== undefined);
  if (asked && (await unwrap(commands.windowExists(PREVIEW_WINDOW)))) {
    await unwrap(commands.windowClose(PREVIEW_WINDOW));
  }
  const monitor = await unwrap(commands.primaryMonitor()).catch(() => null);
  const size = previewSize(monitor?.height);
  await unwrap(
    commands.windowOpen({
      label: PREVIEW_WINDOW,
      query,
      title: t("tessaron.kiosk_settings.preview_window"),
      ...size,
    }),
  );
}
