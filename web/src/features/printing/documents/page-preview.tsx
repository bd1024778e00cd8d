import { useEffect, useState } from "react";
import type { Fields } from "@/domain/json-readers";
import { readBranding } from "@/domain/printing/config";
import { sheetFor } from "@/domain/printing/pdf";
import { pdfFonts } from "@/domain/printing/pdf-files";
import { pageDocumentOf, pagePdf, resolveLayout } from "@/domain/printing/pdf-page";
import { printers } from "@/domain/printing/printers";
import { orderReceipt } from "@/domain/printing/receipts/order-receipt";
import { useSetting } from "@/domain/settings";
import { paperLanguage } from "@/domain/venue/locale";
import { venue } from "@/domain/venue/settings";
import { fixedT, useT } from "@/i18n";
import { useNative } from "@/native/query";
import { pageTexts } from "../order-pdfs";
import { paperContext } from "../order-prints";
import { SAMPLE_TIME, sampleOrder } from "../sample-order";
import { BillOrReceipt, PreviewCard } from "./preview-card";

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
      const language = paperLanguage(branding.locale);
      const sample = sampleOrder(await fixedT(language, "receipt.sample"), variant, currency);
      const context = await paperContext({ ...branding, locale: language }, undefined, SAMPLE_TIME);
      const document = pageDocumentOf(orderReceipt(sample, context, { variant }), {
        sheet,
        layout: branding.pageLayout,
        money: context.money,
        texts: pageTexts(context.texts),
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
    <PreviewCard>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="font-semibold">{t("preview_title")}</h3>
        <BillOrReceipt value={variant} onChange={setVariant} />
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
    </PreviewCard>
  );
}
