import { Trash2 } from "lucide-react";
import { printers } from "@/domain/printing/printers";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { STATION_OUTPUTS, type Station } from "@/domain/stations";
import { useT } from "@/i18n";
import { AddButton, Badge, Banner, Card, IconButton, Input, Select } from "@/ui";
import { listEdits } from "./form";
import type { TabProps } from "./stations-page";

const NO_PRINTER = "";

export function StationsTab({ form, patch }: TabProps) {
  const t = useT("tessaron.stations");
  const { viewOnly } = usePageAccess();
  const kitchenPrinters = useSetting(printers).filter(({ roles }) => roles.includes("kitchen"));
  const printerOptions = [
    { value: NO_PRINTER, label: t("no_printer") },
    ...kitchenPrinters.map(({ id, name }) => ({ value: id, label: name })),
  ];
  const edits = listEdits(form, patch, "stations");
  const change = (index: number, changes: Partial<Station>) => {
    const station = form.stations[index];
    if (station) edits.change(index, { ...station, ...changes });
  };

  return (
    <div className="flex flex-col gap-4">
      <p className="text-fg-muted">
        {t("stations_intro")} (<code>kitchen</code>, <code>bar</code>).{" "}
        <strong className="text-fg">{t("first_is_default_lead")}</strong> {t("first_is_default_body")}
      </p>
      {form.stations.map((station, index) => {
        const decides = form.decision === `station:${station.id.trim()}`;
        const printsNowhere = station.output !== "screen" && !station.printerId && kitchenPrinters.length > 0;
        return (
          // biome-ignore lint/suspicious/noArrayIndexKey: a station is edited in place, its id included
          <Card key={index} className="flex flex-col gap-3 p-4">
            <div className="grid grid-cols-[minmax(7rem,0.7fr)_minmax(8rem,1fr)_minmax(10rem,1.4fr)_auto] items-center gap-2 narrow:grid-cols-1">
              <Input
                aria-label={t("id_placeholder")}
                placeholder={t("id_placeholder")}
                className="font-mono"
                disabled={viewOnly}
                value={station.id}
                onValueChange={(id) => change(index, { id: id.trim() })}
              />
              <Input
                aria-label={t("name_placeholder")}
                placeholder={t("name_placeholder")}
                disabled={viewOnly}
                value={station.name ?? ""}
                onValueChange={(name) => change(index, { name: name || undefined })}
              />
              <Input
                aria-label={t("description")}
                placeholder={t("description")}
                disabled={viewOnly}
                value={station.description ?? ""}
                onValueChange={(description) => change(index, { description: description || undefined })}
              />
              <IconButton
                icon={Trash2}
                label={t("remove_station")}
                disabled={viewOnly}
                onClick={() => edits.remove(index)}
              />
            </div>
            <div className="flex flex-wrap items-center gap-2">
              <Select
                aria-label={t("output")}
                className="w-36"
                disabled={viewOnly}
                options={STATION_OUTPUTS.map((value) => ({ value, label: t(`output_${value}`) }))}
                value={station.output}
                onChange={(output) => change(index, { output })}
              />
              <Select
                aria-label={t("printer")}
                className="w-56"
                disabled={viewOnly}
                options={printerOptions}
                value={station.printerId ?? NO_PRINTER}
                onChange={(printerId) => change(index, { printerId: printerId || undefined })}
              />
              {index === 0 && <Badge>{t("routing_source_default")}</Badge>}
              {decides && <Badge tone="info">{t("show_intake")}</Badge>}
            </div>
            {printsNowhere && <Banner tone="warn">{t("prints_nowhere")}</Banner>}
          </Card>
        );
      })}
      <AddButton
        className="self-start"
        disabled={viewOnly}
        onClick={() => edits.add({ id: `station-${form.stations.length + 1}`, output: "screen" })}
      >
        {t("add_station")}
      </AddButton>
    </div>
  );
}
