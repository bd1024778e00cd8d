// The first run's last step: a receipt printer, attached to this computer or on the network. Each one added is
// saved at once, driven by the master, and prints receipts; the printers page holds everything else.

import { CheckCircle2, Plus } from "lucide-react";
import { useState } from "react";
import { type Printer, printers } from "@/domain/printers";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { Banner, Button, Field, Input, Section, toast } from "@/ui";
import { blankPrinter, parsePort, printerFor, uniqueName, withPrinter } from "./printer-setup";
import { AttachedSection, savePrinters } from "./printers-page";

export function PrinterStep() {
  const t = useT("tessaron.printer_step");
  const field = useT("tessaron.printers");
  const failed = useT()("tessaron.settings_page.save_failed");
  const list = useSetting(printers);
  const [host, setHost] = useState("");
  const [port, setPort] = useState("9100");
  const [adding, setAdding] = useState(false);

  async function add(printer: Printer) {
    setAdding(true);
    const saved = await savePrinters(withPrinter(list, printer), failed);
    setAdding(false);
    if (saved) toast.success(t("added", { name: printer.name }));
    return saved;
  }

  async function addNetwork() {
    const address = host.trim();
    if (!address) return;
    const name = uniqueName(
      address,
      list.map((printer) => printer.name),
    );
    if (await add({ ...blankPrinter(), name, address, port: parsePort(port) })) setHost("");
  }

  const receiptPrinters = list.filter(({ roles }) => roles.includes("receipt"));
  return (
    <div className="flex flex-col gap-5">
      {receiptPrinters.length > 0 && (
        <Banner tone="ok" icon={CheckCircle2}>
          {t("set_up", { names: receiptPrinters.map(({ name }) => name).join(", ") })}
        </Banner>
      )}
      <AttachedSection onAdd={(found) => void add(printerFor(found, list))} />
      <Section title={t("network_title")} description={t("network_hint")}>
        <div className="flex items-end gap-2 narrow:flex-wrap">
          <Field className="flex-1" label={field("host")}>
            <Input
              value={host}
              placeholder="192.168.1.50"
              onValueChange={setHost}
              // The step sits in the wizard's form: Enter here adds the printer instead of finishing.
              onKeyDown={(event) => {
                if (event.key !== "Enter") return;
                event.preventDefault();
                void addNetwork();
              }}
            />
          </Field>
          <Field className="w-28" label={field("port")}>
            <Input inputMode="numeric" value={port} onValueChange={setPort} />
          </Field>
          <Button variant="outline" icon={Plus} busy={adding} disabled={!host.trim()} onClick={addNetwork}>
            {t("add_network")}
          </Button>
        </div>
      </Section>
      <p className="text-caption text-fg-muted">{t("skip_hint")}</p>
    </div>
  );
}
