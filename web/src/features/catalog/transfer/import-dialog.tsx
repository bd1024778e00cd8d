import { Download, FileUp } from "lucide-react";
import { useState } from "react";
import { failureText, showFailure } from "@/domain/failures";
import { moneyFormat } from "@/domain/money";
import { HOUSE_BRAND } from "@/domain/venue/identity";
import { useT } from "@/i18n";
import { saveToDownloads } from "@/native/files";
import { Banner, Button, FileButton, Modal, Section, toast } from "@/ui";
import { useEditor } from "../editor-context";
import { readCatalogFile } from "./catalog-file";
import { type CsvGrid, readCsvGrid } from "./csv-grid";
import { type CsvMapping, guessMapping } from "./csv-mapping";
import { MappingStage } from "./mapping-stage";
import { type Preview, PreviewStage } from "./preview-stage";
import { TEMPLATES } from "./templates";

const FILE_TYPES = ".json,.csv,.tsv,.txt,application/json,text/csv,text/tab-separated-values";

function Templates() {
  const t = useT("tessaron.catalog");
  const brand = useEditor().document.brands[0]?.brand ?? HOUSE_BRAND.slug;

  async function download(extension: keyof typeof TEMPLATES) {
    const name = `tessaron-catalog-template.${extension}`;
    try {
      await saveToDownloads(name, TEMPLATES[extension](brand, moneyFormat().digits));
      toast.success(t("template_done", { name }));
    } catch (error) {
      showFailure(error, t("template_failed"));
    }
  }

  return (
    <Section title={t("template_label")} description={t("template_hint")}>
      <div className="flex flex-wrap gap-2">
        {(["csv", "json"] as const).map((extension) => (
          <Button
            key={extension}
            variant="outline"
            size="sm"
            icon={Download}
            onClick={() => download(extension)}
          >
            {t(`template_${extension}`)}
          </Button>
        ))}
      </div>
    </Section>
  );
}

/** Three stages: pick a file, say what a spreadsheet's columns hold, and see what would come in. */
export function ImportDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.catalog");
  const [refusal, setRefusal] = useState<string>();
  const [grid, setGrid] = useState<CsvGrid>();
  const [mapping, setMapping] = useState<CsvMapping>([]);
  const [preview, setPreview] = useState<Preview>();

  async function choose(file: File) {
    setRefusal(undefined);
    setGrid(undefined);
    setPreview(undefined);
    try {
      const content = await file.text();
      if (/\.json$/i.test(file.name)) {
        setPreview({ brands: readCatalogFile(content, moneyFormat()), warnings: [] });
      } else {
        const read = readCsvGrid(content);
        setMapping(guessMapping(read.headers));
        setGrid(read);
      }
    } catch (error) {
      setRefusal(failureText(error, t("import_failed")));
    }
  }

  const picker = (
    <FileButton
      accept={FILE_TYPES}
      icon={FileUp}
      variant={grid || preview ? "ghost" : "default"}
      className={(grid || preview) && "sm:me-auto"}
      onFile={choose}
    >
      {t("import_pick_file")}
    </FileButton>
  );
  const stage = { picker, onClose };

  if (preview)
    return <PreviewStage {...stage} preview={preview} onBack={grid && (() => setPreview(undefined))} />;
  if (grid)
    return <MappingStage {...stage} grid={grid} mapping={mapping} onMap={setMapping} onRead={setPreview} />;
  return (
    <Modal
      size="xl"
      title={t("import_title")}
      description={t("import_hint")}
      footer={picker}
      onClose={onClose}
    >
      {refusal && (
        <Banner tone="danger" title={t("import_refused")}>
          {refusal}
        </Banner>
      )}
      <Templates />
    </Modal>
  );
}
