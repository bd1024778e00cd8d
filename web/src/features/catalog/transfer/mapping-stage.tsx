import { type ReactNode, useState } from "react";
import { moneyFormat } from "@/domain/money";
import { getSetting } from "@/domain/settings";
import { useTaxRates } from "@/domain/tax";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Badge, Button, List, ListRow, Modal, type Option, Section, Select } from "@/ui";
import { useEditor } from "../editor-context";
import { ProblemList } from "../problem-list";
import { type CsvRowProblem, convertRows } from "./csv-convert";
import type { CsvGrid } from "./csv-grid";
import {
  CSV_TARGETS,
  type CsvMapping,
  type CsvTarget,
  mappingProblems,
  REQUIRED_TARGETS,
  targetLabel,
} from "./csv-mapping";
import type { Preview } from "./preview-stage";

const SAMPLE_ROWS = 5;
const MOST_PROBLEMS_SHOWN = 12;

interface Columns {
  grid: CsvGrid;
  mapping: CsvMapping;
  onMap(mapping: CsvMapping): void;
}

function ColumnRow({ grid, mapping, onMap, column }: Columns & { column: number }) {
  const t = useT("tessaron.catalog");
  const chosen = mapping[column];
  const samples = grid.rows.slice(0, SAMPLE_ROWS).map((row) => row[column]?.trim());
  const options: Option<CsvTarget | "">[] = [
    { value: "", label: t("csv_field_ignore") },
    ...CSV_TARGETS.map((target) => ({
      value: target,
      label: REQUIRED_TARGETS.includes(target)
        ? `${targetLabel(target)} ${t("csv_field_required")}`
        : targetLabel(target),
      disabled: target !== chosen && mapping.includes(target),
    })),
  ];
  return (
    <ListRow
      className="py-2!"
      title={grid.headers[column]}
      description={<span className="block truncate">{samples.find(Boolean)}</span>}
      trailing={
        <>
          {!chosen && <Badge className="narrow:hidden">{t("csv_ignored")}</Badge>}
          <Select
            className="w-64 narrow:w-40"
            aria-label={grid.headers[column]}
            options={options}
            value={chosen ?? ""}
            onChange={(target) => onMap(mapping.with(column, target || undefined))}
          />
        </>
      }
    />
  );
}

function RefusedRows({ problems }: { problems: CsvRowProblem[] }) {
  const t = useT("tessaron.catalog");
  const texts = problems.map(({ code, ...place }) =>
    t("csv_row_problem", { ...place, reason: t(`csv_reason_${code.replaceAll("-", "_")}`) }),
  );
  return (
    <ProblemList title={t("import_rejected")} problems={texts} most={MOST_PROBLEMS_SHOWN}>
      <p className="mb-1">
        {t("csv_rows_refused", { count: new Set(problems.map(({ line }) => line)).size })}
      </p>
    </ProblemList>
  );
}

interface MappingStageProps extends Columns {
  picker: ReactNode;
  onRead(preview: Preview): void;
  onClose(): void;
}

export function MappingStage({ grid, mapping, onMap, picker, onRead, onClose }: MappingStageProps) {
  const t = useT("tessaron.catalog");
  const { catalog } = useEditor();
  const { rates } = useTaxRates();
  const [refused, setRefused] = useState<CsvRowProblem[]>([]);
  const problems = mappingProblems(mapping);

  function convert() {
    const brands = getSetting(venue.brands);
    const converted = convertRows(grid, mapping, {
      digits: moneyFormat().digits,
      defaultBrand: brands.length === 1 ? brands[0]?.slug : undefined,
      taxRateIds: rates.map(({ id }) => id),
      prepAreas: catalog.entries.flatMap(({ item }) => item.prepArea ?? []),
    });
    if ("problems" in converted) setRefused(converted.problems);
    else onRead(converted);
  }

  function remap(changed: CsvMapping) {
    setRefused([]);
    onMap(changed);
  }

  return (
    <Modal
      size="xl"
      title={t("import_title")}
      description={t("csv_read_rows", { count: grid.rows.length })}
      onClose={onClose}
      footer={
        <>
          {picker}
          <Button disabled={problems.length > 0} onClick={convert}>
            {t("csv_continue")}
          </Button>
        </>
      }
    >
      <RefusedRows problems={refused} />
      <ProblemList tone="warn" problems={problems} />
      <Section title={t("csv_mapping_label")} description={t("csv_mapping_hint")}>
        <List>
          {grid.headers.map((heading, column) => (
            <ColumnRow key={heading} grid={grid} mapping={mapping} onMap={remap} column={column} />
          ))}
        </List>
      </Section>
    </Modal>
  );
}
