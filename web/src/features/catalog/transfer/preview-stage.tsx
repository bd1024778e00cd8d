import { type ReactNode, useState } from "react";
import { allItems } from "@/domain/catalog/document";
import type { CatalogBrand } from "@/domain/catalog/types";
import { validateCatalog } from "@/domain/catalog/validation";
import { toggled } from "@/domain/lists";
import { LOCAL_PICTURES } from "@/domain/pictures";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { addBrand } from "@/services/backoffice/brand-edits";
import { Badge, Banner, Button, Checkbox, ConfirmButton, List, Modal, toast } from "@/ui";
import { inTurn, publishCatalog } from "../document/working-copy";
import { useEditor } from "../editor-context";
import { ProblemList } from "../problem-list";
import type { CsvWarning } from "./csv-convert";
import { FieldChoice } from "./field-choice";
import { keepingFields, TRANSFER_FIELDS } from "./field-groups";
import { mergeBrands, withVenueSlugs } from "./merge";

const MOST_PROBLEMS_SHOWN = 8;

export interface Preview {
  brands: CatalogBrand[];
  warnings: CsvWarning[];
}

function countLocalPhotos(brands: CatalogBrand[]): number {
  const prefixes = [LOCAL_PICTURES.catalog, LOCAL_PICTURES.gallery];
  const items = brands.flatMap(({ sections }) => allItems(sections));
  return items.filter(({ imageUrl }) => prefixes.some((prefix) => imageUrl?.startsWith(prefix))).length;
}

/** Answers the slug that the venue gave each. */
async function addBrands(brands: CatalogBrand[]): Promise<Map<string, string>> {
  const given = new Map<string, string>();
  for (const { brand, name } of brands) given.set(brand, await inTurn(() => addBrand(name ?? brand)));
  return given;
}

interface BrandRowProps {
  entry: CatalogBrand;
  exists: boolean;
  checked: boolean;
  onChange(checked: boolean): void;
}

function BrandRow({ entry: { brand, name, sections }, exists, ...toggle }: BrandRowProps) {
  const t = useT("tessaron.catalog");
  const { brandLabel } = useEditor();
  const counts = [
    t("import_brand_sections", { count: sections.length }),
    t("import_brand_items", { count: allItems(sections).length }),
  ];
  return (
    <div className="flex flex-wrap items-center justify-between gap-x-4">
      <Checkbox label={exists ? brandLabel(brand) : (name ?? brand)} hint={counts.join(" · ")} {...toggle} />
      <Badge tone={exists ? "warn" : "ok"}>{exists ? t("import_replaces") : t("import_creates")}</Badge>
    </div>
  );
}

interface PreviewStageProps {
  preview: Preview;
  picker: ReactNode;
  /** Back to a spreadsheet's columns. */
  onBack: (() => void) | undefined;
  onClose(): void;
}

export function PreviewStage({ preview, picker, onBack, onClose }: PreviewStageProps) {
  const t = useT("tessaron.catalog");
  const { document, show, brandLabel } = useEditor();
  const [slugs, setSlugs] = useState(preview.brands.map(({ brand }) => brand));
  const [fields, setFields] = useState(TRANSFER_FIELDS);
  const [problems, setProblems] = useState<string[]>([]);
  const { busy, attempt } = useAttempt();

  const exists = (entry: CatalogBrand) => document.brands.some(({ brand }) => brand === entry.brand);
  const ticked = preview.brands.filter(({ brand }) => slugs.includes(brand));
  const replaced = ticked.filter(exists).length;
  const localPhotos = fields.includes("photos") ? countLocalPhotos(ticked) : 0;
  const warnings = preview.warnings.map(({ code, count, values }) =>
    t(`csv_warn_${code.replaceAll("-", "_")}`, {
      count,
      values: (code === "no-brand-column" ? values?.map(brandLabel) : values)?.join(", "),
    }),
  );

  async function run() {
    const incoming = keepingFields(ticked, fields);
    // Checked before any brand is added, so that a refused file leaves nothing behind.
    const found = validateCatalog(mergeBrands(document, incoming));
    setProblems(found);
    if (found.length > 0) return;

    const given = await addBrands(incoming.filter((entry) => !exists(entry)));
    await publishCatalog(mergeBrands(document, withVenueSlugs(incoming, given)));
    toast.success(t("import_done"));
    show({ brand: document.brands[0]?.brand });
    onClose();
  }

  function confirmLabel() {
    if (replaced > 0) return t("import_confirm_replacing", { count: replaced });
    return ticked.length > 0 ? t("import_confirm", { count: ticked.length }) : t("import_confirm_bare");
  }

  return (
    <Modal
      size="xl"
      title={t("import_title")}
      preventOutsideClose={busy}
      onClose={onClose}
      footer={
        <>
          {picker}
          {onBack && (
            <Button variant="outline" disabled={busy} onClick={onBack}>
              {t("csv_back_to_mapping")}
            </Button>
          )}
          <ConfirmButton
            busy={busy}
            disabled={ticked.length === 0}
            onConfirm={() => attempt(run, t("import_failed"))}
          >
            {confirmLabel()}
          </ConfirmButton>
        </>
      }
    >
      <ProblemList title={t("import_rejected")} problems={problems} most={MOST_PROBLEMS_SHOWN} />
      <List>
        {preview.brands.map((entry) => (
          <BrandRow
            key={entry.brand}
            entry={entry}
            exists={exists(entry)}
            checked={slugs.includes(entry.brand)}
            onChange={(checked) => setSlugs(toggled(slugs, entry.brand, checked))}
          />
        ))}
      </List>
      <ProblemList tone="info" title={t("csv_warnings")} problems={warnings} />
      {localPhotos > 0 && <Banner tone="warn">{t("import_photos_warning", { count: localPhotos })}</Banner>}
      <FieldChoice value={fields} onChange={setFields} />
    </Modal>
  );
}
