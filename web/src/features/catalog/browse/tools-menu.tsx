import { Download, ListChecks, Tags, Upload, Wrench } from "lucide-react";
import { useState } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { useCan } from "@/domain/session";
import { settingsPath } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { Button, Menu, MenuItem } from "@/ui";
import { useEditor } from "../editor-context";
import { SharedGroupsDialog } from "../options/shared-groups-dialog";
import { ExportDialog } from "../transfer/export-dialog";
import { ImportDialog } from "../transfer/import-dialog";

type Tool = "export" | "import" | "groups";

export function ToolsMenu() {
  const t = useT("tessaron.catalog");
  const navigate = useNavigate();
  const { readOnly, mayLeave } = useEditor();
  const mayExport = useCan("data.export");
  const [query] = useSearchParams();
  const [open, setOpen] = useState<Tool | undefined>(query.has("import") && !readOnly ? "import" : undefined);
  const close = () => setOpen(undefined);

  return (
    <>
      <Menu
        align="start"
        trigger={
          <Button variant="outline" size="sm" icon={Wrench}>
            {t("transfer_menu")}
          </Button>
        }
      >
        {mayExport && (
          <MenuItem icon={Download} onSelect={() => setOpen("export")}>
            {t("export_button")}
          </MenuItem>
        )}
        {readOnly ? (
          <p className="max-w-72 px-3 py-2 text-caption text-fg-muted">{t("import_locked_note")}</p>
        ) : (
          <MenuItem icon={Upload} onSelect={async () => (await mayLeave()) && setOpen("import")}>
            {t("import_button")}
          </MenuItem>
        )}
        <MenuItem icon={Tags} onSelect={() => navigate(settingsPath("prices"))}>
          {t("price_lists.open_button")}
        </MenuItem>
        {!readOnly && (
          <MenuItem icon={ListChecks} onSelect={() => setOpen("groups")}>
            {t("shared_groups.open_button")}
          </MenuItem>
        )}
      </Menu>
      {open === "export" && <ExportDialog onClose={close} />}
      {open === "import" && <ImportDialog onClose={close} />}
      {open === "groups" && <SharedGroupsDialog onClose={close} />}
    </>
  );
}
