import { useState } from "react";
import { useT } from "@/i18n";
import { addBrand } from "@/services/backoffice/brand-edits";
import { Button, Field, Input, Modal } from "@/ui";
import { useEditor } from "../editor-context";
import { changeBrands } from "./change-brands";

export function AddBrandDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.catalog");
  const { select } = useEditor();
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);

  async function add() {
    setBusy(true);
    const brand = await changeBrands(() => addBrand(name), t("toast_brand_failed"));
    setBusy(false);
    if (brand === undefined) return;
    onClose();
    select({ brand });
  }

  return (
    <Modal
      title={t("add_brand_title")}
      description={t("add_brand_hint")}
      onClose={onClose}
      onSubmit={add}
      footer={
        <Button type="submit" busy={busy} disabled={!name.trim()}>
          {t("add_brand_confirm")}
        </Button>
      }
    >
      <Field label={t("field_name")}>
        <Input autoFocus value={name} onValueChange={setName} />
      </Field>
    </Modal>
  );
}
