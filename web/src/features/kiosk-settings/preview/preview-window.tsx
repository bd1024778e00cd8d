// The kiosk preview window: the guest screens on a kiosk's own canvas, in the saved settings and the skin that
// would be worn (or one to try, or at a moment to pretend), ordering nothing.

import { useEffect, useMemo, useState } from "react";
import { weekdayOf } from "@/domain/calendar";
import { useCatalog } from "@/domain/catalog/published";
import { installedSkins, parseDisplayScale, scaleOf } from "@/domain/kiosk-skin";
import { usePreferences } from "@/domain/preferences";
import { useStoredText } from "@/domain/settings";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { useWornKioskLook } from "@/parts/kiosk-skin/look";
import { Slot } from "@/parts/slot";
import { readPreviewQuery } from "./options";

const query = readPreviewQuery(window.location.search);

function useWindowSize() {
  const [size, setSize] = useState({ width: window.innerWidth, height: window.innerHeight });
  useEffect(() => {
    const resize = () => setSize({ width: window.innerWidth, height: window.innerHeight });
    window.addEventListener("resize", resize);
    return () => window.removeEventListener("resize", resize);
  }, []);
  return size;
}

/** The canvas of a kiosk panel in the window's orientation, scaled down to fit and never up. */
function canvasOf(window: { width: number; height: number }) {
  const [width, height] = window.width > window.height ? [1920, 1080] : [1080, 1920];
  const factor = Math.min(1, window.width / width, window.height / height);
  return { width, height, factor };
}

function Placed({ startOver }: { startOver(): void }) {
  const t = useT("tessaron.kiosk_settings");
  return (
    <div className="flex h-full flex-col items-center justify-center gap-6 p-12 text-center">
      <p className="font-semibold text-[2.75rem] leading-tight">{t("preview_placed")}</p>
      <p className="max-w-[36ch] text-[1.6rem] text-fg-muted">{t("preview_placed_hint")}</p>
      <button
        type="button"
        className="min-h-20 rounded-2xl bg-primary px-12 font-semibold text-[1.6rem] text-primary-contrast"
        onClick={startOver}
      >
        {t("preview_start_over")}
      </button>
    </div>
  );
}

/** Whether a kiosk would have nothing to sell: no order kind offered, or no catalog. */
function useNothingToSell(): boolean {
  const config = useNative({
    key: ["kioskConfig"],
    read: () => unwrap(commands.getKioskConfig()),
    reloadOn: ["config."],
  });
  const catalog = useCatalog();
  if (!config.data || !catalog.data) return false;
  return config.data.orderTypes.length === 0 || catalog.data.entries.length === 0;
}

export function KioskPreview() {
  const t = useT("tessaron.kiosk_settings");
  const nothingToSell = useNothingToSell();
  const size = useWindowSize();
  const canvas = canvasOf(size);
  const moment = useMemo(
    () =>
      query.at
        ? {
            date: query.at.slice(0, 10),
            weekday: weekdayOf(query.at.slice(0, 10)),
            minute: Number(query.at.slice(11, 13)) * 60 + Number(query.at.slice(14, 16)),
          }
        : undefined,
    [],
  );
  const { look } = useWornKioskLook({
    tryHash: query.try === undefined ? undefined : query.try === "default" ? null : query.try,
    moment,
  });
  // The preview opens in the language it was asked in, and a guest's choice inside it changes only this window.
  const preference = usePreferences((preferences) => preferences.language);
  const percent = scaleOf(parseDisplayScale(useStoredText(venueSettings.kioskDisplayScale)), query.device);

  useEffect(() => {
    const parts = [t("preview_window"), `${canvas.width} × ${canvas.height}`, `${percent} %`];
    if (query.try) {
      const skin = installedSkins().find(({ hash }) => hash === query.try);
      const name = query.try === "default" ? t("skin_default") : (skin?.manifest.name ?? "");
      parts.push(t("preview_trying", { name, version: skin?.manifest.version ?? "" }).trim());
    } else if (query.at) parts.push(t("preview_as_on", { moment: query.at.replace("T", " ") }));
    void unwrap(commands.windowSetTitle(parts.join(" · "))).catch(() => undefined);
  }, [canvas.width, canvas.height, percent, t]);

  return (
    <div className="relative grid h-full w-full place-items-center overflow-hidden bg-fg">
      <div
        style={{
          width: canvas.width * canvas.factor,
          height: canvas.height * canvas.factor,
        }}
      >
        <div
          style={{
            width: canvas.width,
            height: canvas.height,
            transform: `scale(${canvas.factor})`,
            transformOrigin: "top left",
          }}
        >
          <Slot
            of={slots.kioskGuestScreen}
            look={look}
            percent={percent}
            venue="own"
            language={query.lng ?? preference}
            placedScreen={(startOver) => <Placed startOver={startOver} />}
          />
        </div>
      </div>
      {nothingToSell && (
        <p
          className="absolute inset-x-0 bottom-0 bg-surface/90 p-3 text-center text-body text-fg"
          role="note"
        >
          {t("preview_nothing_to_sell")}
        </p>
      )}
    </div>
  );
}
