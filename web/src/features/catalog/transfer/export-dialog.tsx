import { Download } from "lucide-react";
import { useState } from "react";
import { moneyFormat } from "@/domain/money";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { saveToDownloads } from "@/native/files";
import { Button, Checkboxes, Modal, optionsOf, Section, toast } from "@/ui";
import { useEditor } from "../editor-context";
import { exportFile, exportFileName, fileText } from "./catalog-file";
import { FieldChoice } from "./field-choice";
import { TRANSFER_FIELDS } from "./field-groups";

export function ExportDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.catalog");
  const { document, brandLabel } = useEditor();
  const slugs = document.brands.map(({ brand }) => brand);
  const [brands, setBrands] = useState(slugs);
  const [fields, setFields] = useState(TRANSFER_FIELDS);
  const { busy, attempt } = useAttempt();

  async function run() {
    const file = exportFile(document, { brands, fields }, moneyFormat(), brandLabel);
    const name = exportFileName(file);
    await saveToDownloads(name, fileText(file));
    toast.success(t("export_done", { name }));
    onClose();
  }

  return (
    <Modal
      size="xl"
      title={t("export_title")}
      description={t("export_hint")}
      onClose={onClose}
      footer={
        <Button
          icon={Download}
          busy={busy}
          disabled={brands.length === 0}
          onClick={() => attempt(run, t("export_failed"))}
        >
          {t("export_confirm")}
        </Button>
      }
    >
      {slugs.length > 1 && (
        <Section title={t("transfer_brands_label")}>
          <Checkboxes
            className="flex flex-wrap gap-x-6"
            options={optionsOf(slugs, brandLabel)}
            value={brands}
            onChange={setBrands}
          />
        </Section>
      )}
      <FieldChoice value={fields} onChange={setFields} />
    </Modal>
  );
}
