// The documents page's previews and warnings: the sample order laid out with the same functions that print
// it, the logo as a thermal head would print it, and what a printer's character set makes of a language.

import { ImagePlus, X } from "lucide-react";
import { useEffect, useState } from "react";
import { currencyMark } from "@/domain/currencies";
import { asText, type Fields } from "@/domain/documents";
import { languageName } from "@/domain/language-name";
import { Slot, useFilled } from "@/domain/offers";
import { usePicture } from "@/domain/pictures";
import { readBranding } from "@/domain/print-config";
import { paperDate, paperTime } from "@/domain/print-layout";
import { pageDocumentOf, pagePdf, resolveLayout, sheetFor } from "@/domain/print-pdf";
import { pdfFonts } from "@/domain/print-pdf-files";
import { legalEntityLines, orderReceipt } from "@/domain/print-receipts";
import { registerReportText, reportSettings } from "@/domain/print-report";
import { foldPrintText } from "@/domain/print-text";
import { bagSlipSettings, kitchenSettings, kitchenTicketOps } from "@/domain/print-tickets";
import {
  ENCODINGS,
  type Encoding,
  PAPER_WIDTHS,
  type PaperWidth,
  type Printer,
  printers,
} from "@/domain/printers";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import { stationName, stations } from "@/domain/stations";
import type { Brand } from "@/domain/venue/brands";
import { venueLocale } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { currentLanguage, fixedT, useT } from "@/i18n";
import type { RegisterView } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Banner, Button, IconButton, Segmented } from "@/ui";
import { withLogo } from "./document-settings";
import { OpsPreview } from "./ops-preview";
import { pageTexts } from "./order-pdfs";
import { documentSetting, laidOut } from "./order-prints";
import { RollPreview } from "./roll-preview";
import { SAMPLE_TIME, sampleOrder } from "./sample-order";
import { thresholdedLogo } from "./thermal-logo";
import { bagSlipPaper } from "./working-prints";

type Audience = "receipt" | "kitchen" | "report";

/** The printers that print a document: receipt printers, the stations' printers, or report printers. */
function useAudience(audience: Audience): Printer[] {
  const all = useSetting(printers);
  const named = useSetting(stations).map(({ printerId }) => printerId);
  if (audience === "kitchen") return all.filter(({ id }) => named.includes(id));
  if (audience === "report")
    return all.filter(({ roles }) => roles.includes("report") || roles.includes("receipt"));
  return all.filter(({ roles }) => roles.includes("receipt"));
}

function useReceiptTitle(language: string) {
  return useNative({
    key: ["receipt-title", language],
    read: async () => (await fixedT(language, "receipt"))("title"),
  }).data;
}

/** What `text` becomes on each printer whose character set changes it. */
export function foldedOn(text: string, on: Printer[]): { printer: Printer; rendered: string }[] {
  return on.flatMap((printer) => {
    const rendered = foldPrintText(text, printer.encoding).trim();
    return rendered === text.trim() ? [] : [{ printer, rendered }];
  });
}

/** Which printers cannot print the document's title in the chosen language, and what they print instead. */
export function LanguageWarning({ locale, audience }: { locale: string | undefined; audience: Audience }) {
  const t = useT("tessaron.documents");
  const language = locale ?? (audience === "receipt" ? "en" : currentLanguage());
  const title = useReceiptTitle(language);
  const changed = foldedOn(title ?? "", useAudience(audience));
  if (!title || !changed.length) return null;
  return (
    <Banner tone="warn" className="max-w-md">
      {changed.map(({ printer, rendered }) => (
        <span key={printer.id} className="block">
          {t("language_prints_as", {
            language: languageName(language),
            rendered: rendered ? `“${rendered}”` : t("receipt.nothing_at_all"),
            printer: printer.name,
            encoding: printer.encoding,
          })}
        </span>
      ))}
      <span className="block">{t("language_prints_as_fix")}</span>
    </Banner>
  );
}

/** Which receipt printers fold the currency's mark into something else. */
export function MarkWarning() {
  const t = useT("tessaron.documents");
  const currency = useSetting(venue.currency);
  const mark = useSetting(venueLocale).currency?.mark ?? currencyMark(currency);
  const changed = foldedOn(mark, useAudience("receipt"));
  if (!changed.length) return null;
  return (
    <Banner tone="warn" className="max-w-md">
      {changed.map(({ printer, rendered }) => (
        <span key={printer.id} className="block">
          {t("mark_prints_as", {
            mark,
            rendered: rendered ? `“${rendered}”` : t("receipt.nothing_at_all"),
            printer: printer.name,
            encoding: printer.encoding,
          })}
        </span>
      ))}
      <span className="block">{t("use_code_instead", { currency })}</span>
    </Banner>
  );
}

/** The current logo, small, with the buttons that choose, replace and remove it. */
export function LogoChoice({
  fields,
  brands,
  onChange,
}: {
  fields: Fields;
  brands: readonly Brand[];
  onChange(fields: Fields): void;
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const logo = asText(fields.logo);
  const shown = usePicture(logo, "full");
  const hasPicker = useFilled(slots.picturePicker);
  const [picking, setPicking] = useState(false);
  return (
    <div className="flex items-center gap-2">
      {shown && <img src={shown} alt="" className="max-h-12 max-w-40 object-contain" />}
      {hasPicker && (
        <Button variant="outline" icon={ImagePlus} disabled={viewOnly} onClick={() => setPicking(true)}>
          {logo ? t("logo_replace") : t("logo_choose")}
        </Button>
      )}
      {logo && (
        <IconButton
          icon={X}
          label={t("logo_remove")}
          disabled={viewOnly}
          onClick={() => onChange(withLogo(fields, undefined, brands))}
        />
      )}
      {picking && (
        <Slot
          of={slots.picturePicker}
          onPick={(image: string) => {
            setPicking(false);
            onChange(withLogo(fields, image, brands));
          }}
          onClose={() => setPicking(false)}
        />
      )}
    </div>
  );
}

/** The paper and character set the preview is tried on; they start from the first printer of the document. */
function usePreviewRoll(audience: Audience) {
  const printer = useAudience(audience)[0];
  const [tried, setTried] = useState<{ paperWidth: PaperWidth; encoding: Encoding }>();
  const roll = tried ?? {
    paperWidth: printer?.paperWidth ?? "80mm",
    encoding: printer?.encoding ?? "ascii",
  };
  return { printer, roll, setTried };
}

function PreviewHeader({
  audience,
  preview,
  children,
}: {
  audience: Audience;
  preview: ReturnType<typeof usePreviewRoll>;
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
          options={PAPER_WIDTHS.map((width) => ({ value: width, label: width }))}
          onChange={(paperWidth) => setTried({ ...roll, paperWidth })}
        />
        <Segmented
          aria-label={t("preview_encoding")}
          value={roll.encoding}
          options={ENCODINGS.filter((each) => each !== "translit-ka").map((each) => ({
            value: each,
            label: each,
          }))}
          onChange={(encoding) => setTried({ ...roll, encoding })}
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

/** The sample order as a receipt or a bill of the template being edited, as a thermal head would print it. */
export function ReceiptPreview({ template, numbering }: { template: Fields; numbering: Fields }) {
  const t = useT("tessaron.documents");
  const preview = usePreviewRoll("receipt");
  const [variant, setVariant] = useState<"receipt" | "bill">("receipt");
  const currency = useSetting(venue.currency);
  const branding = readBranding(template);
  const numbered = numbering.mode === "local";
  const paper = useNative({
    key: ["document-preview", template, numbering, variant, preview.roll, currency],
    read: async () => {
      const language = branding.locale ?? "en";
      const sample = sampleOrder(await fixedT(language, "receipt.sample"), variant, currency);
      if (numbered && variant === "receipt") {
        sample.receiptNumber = Number(numbering.start) || 1;
        sample.receiptSeries = asText(numbering.prefix) ?? null;
      }
      const setting = await documentSetting({ ...branding, locale: language }, undefined, SAMPLE_TIME);
      const document = orderReceipt(sample, setting, { variant });
      const pickup = branding.pickupNumber === "never" ? undefined : "347";
      const logo = branding.logo ? await thresholdedLogo(branding.logo) : undefined;
      return { ...laidOut(variant, document, setting, { ...preview.roll, cutFeedLines: 4 }, pickup), logo };
    },
  }).data;
  return (
    <section aria-label={t("preview_title")} className="flex flex-col gap-3 rounded-xl border bg-surface p-4">
      <PreviewHeader audience="receipt" preview={preview}>
        <Segmented
          aria-label={t("preview_variant")}
          value={variant}
          options={[
            { value: "bill", label: t("variant_bill") },
            { value: "receipt", label: t("variant_receipt") },
          ]}
          onChange={setVariant}
        />
      </PreviewHeader>
      <RollPreview paper={paper} roll={{ ...preview.roll, cutFeedLines: 4 }} />
    </section>
  );
}

/** The kitchen ticket of the whole sample order, for the first station, as its settings stand in the draft. */
export function KitchenPreview({ fields }: { fields: Fields }) {
  const t = useT("tessaron.documents");
  const preview = usePreviewRoll("kitchen");
  const currency = useSetting(venue.currency);
  const all = useSetting(stations);
  const first = all[0];
  const roll = { ...preview.roll, cutFeedLines: 4 };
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
        language,
      });
    },
  }).data;
  return (
    <section aria-label={t("preview_title")} className="flex flex-col gap-3 rounded-xl border bg-surface p-4">
      <PreviewHeader audience="kitchen" preview={preview} />
      <OpsPreview ops={ops} roll={roll} />
    </section>
  );
}

/** The bag slip of the sample order as a take-away, or a platform's order when the slip names its platform. */
export function BagSlipPreview({ fields }: { fields: Fields }) {
  const t = useT("tessaron.documents");
  const preview = usePreviewRoll("receipt");
  const currency = useSetting(venue.currency);
  const roll = { ...preview.roll, cutFeedLines: 4 };
  const ops = useNative({
    key: ["bag-slip-preview", fields, roll],
    read: async () => {
      const settings = bagSlipSettings.parse(JSON.stringify(fields));
      const texts = await fixedT(settings.locale ?? currentLanguage(), "receipt.sample");
      const order = { ...sampleOrder(texts, "receipt", currency), orderType: "take_away", tableId: null };
      const platform = settings.platformLine
        ? { source: "platform", platform: "bolt", tabName: "bolt #ID6GZ" }
        : { customerDisplayName: texts("customer_name") };
      return bagSlipPaper({ ...order, ...platform }, roll, SAMPLE_TIME, settings);
    },
  }).data;
  return (
    <section aria-label={t("preview_title")} className="flex flex-col gap-3 rounded-xl border bg-surface p-4">
      <PreviewHeader audience="receipt" preview={preview} />
      <OpsPreview ops={ops} roll={roll} />
    </section>
  );
}

/** A day of the register at the sample venue: opened 08:55 and closed 22:40 UTC on 2026-08-07. */
function sampleSession(kind: "X" | "Z"): RegisterView {
  return {
    sessionId: "00000000-0000-0000-0000-000000000042",
    businessDate: "2026-08-07",
    sessionSeq: 1,
    openedByStaffId: "",
    openedAt: "2026-08-07T08:55:00Z",
    closedAt: kind === "Z" ? "2026-08-07T22:40:00Z" : null,
    closedByStaffId: null,
    openingFloatMinor: 10000,
    cashTenderedMinor: 80000,
    cashChangeMinor: 0,
    cashTipsMinor: 0,
    cashRefundsMinor: 1200,
    payInsMinor: 5000,
    dropsMinor: 30000,
    expectedMinor: 63800,
    earlierDaysMinor: 0,
    openOrdersNote: null,
    openOrdersCount: null,
    openOrdersMinor: null,
    movements: [
      {
        id: "m1",
        kind: "pay_in",
        amountMinor: 5000,
        reason: "",
        staffId: "",
        createdAt: "2026-08-07T12:00:00Z",
      },
      {
        id: "m2",
        kind: "drop",
        amountMinor: 30000,
        reason: "",
        staffId: "",
        createdAt: "2026-08-07T18:00:00Z",
      },
    ],
    payments: [
      { method: "card", count: 31, amountMinor: 121500 },
      { method: "cash", count: 42, amountMinor: 80000 },
    ],
    refundsCount: 1,
    refundsMinor: 1200,
    receiptsOriginal: 71,
    receiptsCopy: 2,
    noSaleCount: 0,
    drawerOpens: 42,
    grandPaymentsMinor: null,
    grandRefundsMinor: null,
  };
}

/** The X or the Z copy of the sample day, with the report settings of the draft. */
export function ReportPreview({ fields }: { fields: Fields }) {
  const t = useT("tessaron.documents");
  const preview = usePreviewRoll("report");
  const [kind, setKind] = useState<"X" | "Z">("Z");
  const name = useSetting(venue.name);
  const legalEntity = useSetting(venue.legalEntity);
  const currency = useSetting(venue.currency);
  const roll = { ...preview.roll, cutFeedLines: 4 };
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
    <section aria-label={t("preview_title")} className="flex flex-col gap-3 rounded-xl border bg-surface p-4">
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
    </section>
  );
}

/** The sheet that page templates print on: the office printer's, else the country's. */
export function usePageSheet() {
  const office = useSetting(printers).find(({ transport }) => transport === "document");
  return sheetFor(office?.sheet, useSetting(venue.country));
}

/** A page template's sample order, drawn as the office printer would get it. */
export function PagePreview({ template }: { template: Fields }) {
  const t = useT("tessaron.documents");
  const [variant, setVariant] = useState<"receipt" | "bill">("receipt");
  const currency = useSetting(venue.currency);
  const legalEntity = useSetting(venue.legalEntity);
  const sheet = usePageSheet();
  const branding = readBranding(template);
  const layout = resolveLayout(branding.pageLayout);
  const pdf = useNative({
    key: ["page-preview", template, variant, currency, sheet, legalEntity],
    read: async () => {
      const language = branding.locale ?? "en";
      const sample = sampleOrder(await fixedT(language, "receipt.sample"), variant, currency);
      const setting = await documentSetting({ ...branding, locale: language }, undefined, SAMPLE_TIME);
      const document = pageDocumentOf(orderReceipt(sample, setting, { variant }), {
        sheet,
        layout: branding.pageLayout,
        money: setting.money,
        texts: pageTexts(setting.texts),
      });
      return pagePdf(document, await pdfFonts());
    },
  }).data;
  const [url, setUrl] = useState<string>();
  useEffect(() => {
    if (!pdf) return;
    const made = URL.createObjectURL(new Blob([pdf as BlobPart], { type: "application/pdf" }));
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [pdf]);
  const hasAccounts = (legalEntity?.paymentAccounts ?? []).some(({ account }) => account);
  const note =
    variant === "receipt" && (layout.billTo || layout.paymentBlock)
      ? t("note_receipt_only")
      : variant === "bill" && layout.paymentBlock && !hasAccounts
        ? t("note_no_accounts")
        : undefined;
  return (
    <section aria-label={t("preview_title")} className="flex flex-col gap-3 rounded-xl border bg-surface p-4">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="font-semibold">{t("preview_title")}</h3>
        <Segmented
          aria-label={t("preview_variant")}
          value={variant}
          options={[
            { value: "bill", label: t("variant_bill") },
            { value: "receipt", label: t("variant_receipt") },
          ]}
          onChange={setVariant}
        />
      </div>
      <p className="text-caption text-fg-muted">
        {t("page_preview", { sheet: sheet === "letter" ? "Letter" : "A4" })}
        {note && ` ${note}`}
      </p>
      {url && (
        <iframe
          title={t("preview_title")}
          src={url}
          className="aspect-[210/297] w-full rounded-lg border bg-white"
        />
      )}
    </section>
  );
}
