import type { ReactNode } from "react";
import { useT } from "@/i18n";
import { optionsOf, Segmented } from "@/ui";

/** The frame of a document's preview beside its settings. */
export function PreviewCard({ children }: { children: ReactNode }) {
  const t = useT("tessaron.documents");
  return (
    <section aria-label={t("preview_title")} className="flex flex-col gap-3 rounded-xl border bg-surface p-4">
      {children}
    </section>
  );
}

/** Whether the sample order is previewed open, as its bill, or paid, as its receipt. */
export function BillOrReceipt({
  value,
  onChange,
}: {
  value: "bill" | "receipt";
  onChange(variant: "bill" | "receipt"): void;
}) {
  const t = useT("tessaron.documents");
  return (
    <Segmented
      aria-label={t("preview_variant")}
      value={value}
      options={optionsOf(["bill", "receipt"], (variant) => t(`variant_${variant}`))}
      onChange={onChange}
    />
  );
}
