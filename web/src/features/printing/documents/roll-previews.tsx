// The documents page's previews of the roll: the sample order, ticket, slip and report laid out with the same
// functions that print them, on the paper and character set that the preview tries.

import { useState } from "react";
import { asText, type Fields } from "@/domain/json-readers";
import { UNIT_NAMES } from "@/domain/measures";
import { bagSlipSettings, kitchenSettings, readBranding, reportSettings } from "@/domain/printing/config";
import { paperDate, paperTime } from "@/domain/printing/layout";
import {
  ENCODINGS,
  type Encoding,
  PAPER_WIDTHS,
  type PaperWidth,
  type Roll,
} from "@/domain/printing/printers";
import { orderReceipt } from "@/domain/printing/receipts/order-receipt";
import { legalEntityLines } from "@/domain/printing/receipts/paper";
import { registerReportText } from "@/domain/printing/report";
import { kitchenTicketOps } from "@/domain/printing/tickets";
import { useSetting } from "@/domain/settings";
import { stationName, stations } from "@/domain/stations";
import { paperLanguage } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, useT } from "@/i18n";
import type { PrintOp } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { optionsOf, Segmented } from "@/ui";
import { OpsPreview } from "../ops-preview";
import { laidOut, paperContext } from "../order-prints";
import { RollPreview } from "../roll-preview";
import { SAMPLE_TIME, sampleOrder } from "../sample-order";
import { thresholdedLogo } from "../thermal-logo";
import { bagSlipPaper } from "../working-prints";
import { BillOrReceipt, PreviewCard } from "./preview-card";
import { type Audience, useAudience } from "./printed-on";
import { sampleSession } from "./sample-session";

/**
 * The roll the preview prints on, cut after four lines of feed. Its paper and character set are tried in the
 * header, and start from the first printer of the document.
 */
function usePreviewRoll(audience: Audience) {
  const printer = useAudience(audience)[0];
  const [tried, setTried] = useState<{ paperWidth: PaperWidth; encoding: Encoding }>();
  const chosen = tried ?? {
    paperWidth: printer?.paperWidth ?? "80mm",
    encoding: printer?.encoding ?? "ascii",
  };
  const roll: Roll = { ...chosen, cutFeedLines: 4 };
  return { printer, roll, setTried };
}

type PreviewRoll = ReturnType<typeof usePreviewRoll>;

function PreviewHeader({
  audience,
  preview,
  children,
}: {
  audience: Audience;
  preview: PreviewRoll;
  children?: React.ReactNode;
}) {
  const t = useT("tessaron.documents");
  const roles = useT("tessaron.printers");
  const { printer, roll, setTried } = preview;
  const differs = printer && (printer.paperWidth !== roll.paperWidth || printer.encoding !== roll.encoding);
  return (
    <div className="flex flex-col gap-2">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="font-semibold">{t("preview_title")}</h3>
        {children}
      </div>
      <div className="flex flex-wrap gap-2">
        <Segmented
          aria-label={t("preview_paper")}
          value={roll.paperWidth}
          options={optionsOf(PAPER_WIDTHS, String)}
          onChange={(paperWidth) => setTried({ encoding: roll.encoding, paperWidth })}
        />
        <Segmented
          aria-label={t("preview_encoding")}
          value={roll.encoding}
          options={ENCODINGS.filter((each) => each !== "translit-ka").map((each) => ({
            value: each,
            label: each,
          }))}
          onChange={(encoding) => setTried({ paperWidth: roll.paperWidth, encoding })}
        />
      </div>
      <p className="text-caption text-fg-muted">
        {printer
          ? `${t("preview_sample_with", {
              name: printer.name,
              details: [printer.paperWidth, printer.encoding].join(", "),
            })} ${
              differs
                ? t("preview_trying", { details: [roll.paperWidth, roll.encoding].join(" · ") })
                : t("preview_only")
            }`
          : t("preview_sample_none", {
              role: roles(`role_${audience}`),
              width: roll.paperWidth,
            })}
      </p>
    </div>
  );
}

/** A document that is printed as ops, under the header that tries it on other rolls. */
function OpsPreviewCard({
  audience,
  preview,
  ops,
}: {
  audience: Audience;
  preview: PreviewRoll;
  ops?: PrintOp[];
}) {
  return (
    <PreviewCard>
      <PreviewHeader audience={audience} preview={preview} />
      <OpsPreview ops={ops} roll={preview.roll} />
    </PreviewCard>
  );
}

/** The sample order as a receipt or a bill of the template being edited, as a thermal head would print it. */
export function ReceiptPreview({ template, numbering }: { template: Fields; numbering: Fields }) {
  const preview = usePreviewRoll("receipt");
  const [variant, setVariant] = useState<"receipt" | "bill">("receipt");
  const currency = useSetting(venue.currency);
  const branding = readBranding(template);
  const numbered = numbering.mode === "local";
  const paper = useNative({
    key: ["document-preview", template, numbering, variant, preview.roll, currency],
    read: async () => {
      const language = paperLanguage(branding.locale);
      const sample = sampleOrder(await fixedT(language, "receipt.sample"), variant, currency);
      if (numbered && variant === "receipt") {
        sample.receiptNumber = Number(numbering.start) || 1;
        sample.receiptSeries = asText(numbering.prefix) ?? null;
      }
      const context = await paperContext({ ...branding, locale: language }, undefined, SAMPLE_TIME);
      const document = orderReceipt(sample, context, { variant });
      const pickup = branding.pickupNumber === "never" ? undefined : "347";
      const logo = branding.logo ? await thresholdedLogo(branding.logo) : undefined;
      return { ...laidOut(variant, document, context, preview.roll, pickup), logo };
    },
  }).data;
  return (
    <PreviewCard>
      <PreviewHeader audience="receipt" preview={preview}>
        <BillOrReceipt value={variant} onChange={setVariant} />
      </PreviewHeader>
      <RollPreview paper={paper} roll={preview.roll} />
    </PreviewCard>
  );
}

/** The kitchen ticket of the whole sample order, for the first station, as its settings stand in the draft. */
export function KitchenPreview({ fields }: { fields: Fields }) {
  const preview = usePreviewRoll("kitchen");
  const { roll } = preview;
  const currency = useSetting(venue.currency);
  const all = useSetting(stations);
  const first = all[0];
  const ops = useNative({
    key: ["kitchen-preview", fields, roll, first?.id],
    read: async () => {
      const settings = kitchenSettings.parse(JSON.stringify(fields));
      const language = settings.locale ?? currentLanguage();
      const order = sampleOrder(await fixedT(language, "receipt.sample"), "bill", currency);
      return kitchenTicketOps({
        stationName: first ? stationName(all, first.id) : "kitchen",
        order,
        orderItemIds: order.items.map(({ id }) => id),
        firedAt: SAMPLE_TIME,
        roll,
        settings,
        texts: await fixedT(language, "kot"),
        units: await fixedT(language, UNIT_NAMES),
        language,
      });
    },
  }).data;
  return <OpsPreviewCard audience="kitchen" preview={preview} ops={ops} />;
}

/** The bag slip of the sample order as a take-away, or a platform's order when the slip names its platform. */
export function BagSlipPreview({ fields }: { fields: Fields }) {
  const preview = usePreviewRoll("receipt");
  const { roll } = preview;
  const currency = useSetting(venue.currency);
  const ops = useNative({
    key: ["bag-slip-preview", fields, roll],
    read: async () => {
      const settings = bagSlipSettings.parse(JSON.stringify(fields));
      const texts = await fixedT(settings.locale ?? currentLanguage(), "receipt.sample");
      const order = {
        ...sampleOrder(texts, "receipt", currency),
        orderType: "take_away" as const,
        tableId: null,
      };
      const platform = settings.platformLine
        ? { source: "platform" as const, platform: "bolt", tabName: "bolt #ID6GZ" }
        : { customerDisplayName: texts("customer_name") };
      return bagSlipPaper({ ...order, ...platform }, roll, SAMPLE_TIME, settings);
    },
  }).data;
  return <OpsPreviewCard audience="receipt" preview={preview} ops={ops} />;
}

/** The X or the Z copy of the sample day, with the report settings of the draft. */
export function ReportPreview({ fields }: { fields: Fields }) {
  const t = useT("tessaron.documents");
  const preview = usePreviewRoll("report");
  const { roll } = preview;
  const [kind, setKind] = useState<"X" | "Z">("Z");
  const name = useSetting(venue.name);
  const legalEntity = useSetting(venue.legalEntity);
  const currency = useSetting(venue.currency);
  const text = useNative({
    key: ["report-preview", fields, roll, kind, name, legalEntity, currency],
    read: async () => {
      const settings = reportSettings.parse(JSON.stringify(fields));
      const language = settings.locale ?? currentLanguage();
      const branding = readBranding({});
      const stamp = (at: Date) =>
        `${paperDate(at, branding.dateFormat)} ${paperTime(at, branding.timeFormat)}`;
      const printedAt = kind === "Z" ? new Date(Date.UTC(2026, 7, 7, 22, 41)) : new Date(2026, 7, 7, 19, 42);
      const receiptTexts = await fixedT(language, "receipt");
      return registerReportText({
        kind,
        session: sampleSession(kind),
        venueName: name || "Venue",
        legalEntityLines:
          settings.legalEntityLine === "never" || !legalEntity
            ? []
            : legalEntityLines(legalEntity, settings.locale, receiptTexts),
        printedAt: stamp(printedAt),
        timeText: (iso) => stamp(new Date(iso)),
        staffName: () => undefined,
        z: kind === "Z" ? { countedMinor: 63800, overShortMinor: 0, zReportRef: "Z-0042" } : undefined,
        settings,
        texts: await fixedT(language, "report"),
        money: { digits: 2 },
        roll,
      });
    },
  }).data;
  return (
    <PreviewCard>
      <PreviewHeader audience="report" preview={preview}>
        <Segmented
          aria-label={t("preview_variant")}
          value={kind}
          options={[
            { value: "X", label: "X" },
            { value: "Z", label: "Z" },
          ]}
          onChange={setKind}
        />
      </PreviewHeader>
      <RollPreview paper={text === undefined ? undefined : { job: "report", text }} roll={roll} />
    </PreviewCard>
  );
}
