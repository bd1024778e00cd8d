import { Plus, X } from "lucide-react";
import {
  automaticKind,
  BARCODE_KINDS,
  barcodeProblem,
  type TypedBarcode,
  withoutWhiteSpace,
} from "@/domain/catalog/barcodes";
import { removeAt, replaceAt } from "@/domain/lists";
import { useT } from "@/i18n";
import { Gs1OriginBadge } from "@/parts/gs1-origin";
import { Button, Field, IconButton, Input, Select } from "@/ui";
import type { TabProps } from "./item-form";

/** The kind follows the code until someone chooses another. */
function withCode(barcode: TypedBarcode, typed: string): TypedBarcode {
  const code = withoutWhiteSpace(typed);
  return { code, kind: barcode.kind === automaticKind(barcode.code) ? automaticKind(code) : barcode.kind };
}

export function BarcodesField({ form: { barcodes }, edit }: TabProps) {
  const t = useT("tessaron.catalog");
  const kinds = BARCODE_KINDS.map((value) => ({ value, label: t(`barcode_${value}`) }));

  function renderRow(barcode: TypedBarcode, index: number) {
    const replace = (changed: TypedBarcode) => edit({ barcodes: replaceAt(barcodes, index, changed) });
    const problem = barcode.code && barcodeProblem(barcode);
    return (
      <div key={index} className="flex flex-wrap items-center gap-x-2 gap-y-1">
        <Input
          aria-label={t("barcode_code")}
          aria-invalid={Boolean(problem)}
          autoFocus={!barcode.code}
          className="flex-1 basis-44 tabular-nums"
          value={barcode.code}
          onValueChange={(typed) => replace(withCode(barcode, typed))}
        />
        {barcode.kind === "gtin" && <Gs1OriginBadge code={barcode.code} />}
        <Select
          aria-label={t("barcode_kind")}
          className="w-48"
          options={kinds}
          value={barcode.kind}
          onChange={(kind) => replace({ ...barcode, kind })}
        />
        <IconButton
          icon={X}
          label={t("barcode_remove")}
          onClick={() => edit({ barcodes: removeAt(barcodes, index) })}
        />
        {problem && (
          <p className="w-full text-caption text-status-danger-fg">{`${barcode.code}: ${problem}`}</p>
        )}
      </div>
    );
  }

  return (
    <Field label={t("field_barcodes")} hint={t("barcodes_hint")}>
      {barcodes.map(renderRow)}
      <Button
        variant="secondary"
        size="sm"
        icon={Plus}
        className="self-start"
        onClick={() => edit({ barcodes: [...barcodes, { code: "", kind: "internal" }] })}
      >
        {t("add_barcode")}
      </Button>
    </Field>
  );
}
