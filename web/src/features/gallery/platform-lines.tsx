// What each delivery platform wants of a menu picture, and how this one measures up.

import { TriangleAlert } from "lucide-react";
import { platformLabel } from "@/domain/external-order/platform-label";
import { photoRules, photoVerdict } from "@/domain/external-order/platforms";
import { useModule } from "@/domain/modules";
import { useT } from "@/i18n";
import { sizeText } from "./listing";

const FORMAT_NAMES = { jpeg: "JPEG", png: "PNG", webp: "WebP" } as const;

export function PlatformLines({
  cloud,
  pixels,
}: {
  cloud: boolean;
  pixels?: { width: number; height: number };
}) {
  const t = useT("tessaron.gallery");
  const on = useModule("delivery");
  if (!on) return null;
  const rules = photoRules();
  const verdicts = rules.map(({ rule }) => photoVerdict(rule, { cloud, pixels }));
  const shortSide = pixels ? Math.min(pixels.width, pixels.height) : 0;
  return (
    <section className="space-y-1 text-caption text-fg-muted" aria-label={t("delivery_platforms")}>
      <p className="font-semibold text-fg">{t("delivery_platforms")}</p>
      <ul className="space-y-1">
        {rules.map(({ platform, rule }, index) => {
          const formats = rule.formats?.map((format) => FORMAT_NAMES[format]).join(` ${t("or")} `);
          const below = verdicts[index] === "below";
          return (
            <li key={platform} className={below ? "text-status-warn" : undefined}>
              {platformLabel(platform)} {t("wants_size", { edge: rule.minShortSidePx })}
              {formats && `, ${formats}`}
              {rule.maxBytes !== undefined && `, ${t("up_to", { size: sizeText(rule.maxBytes) })}`}.
              {below && (
                <span className="ms-1 inline-flex items-center gap-1 font-semibold">
                  <TriangleAlert aria-hidden className="size-3.5" />
                  {t("short_side", { px: shortSide })}
                </span>
              )}
            </li>
          );
        })}
      </ul>
      {cloud ? <p>{t("cloud_not_measured")}</p> : verdicts.includes("below") && <p>{t("below_hint")}</p>}
    </section>
  );
}
