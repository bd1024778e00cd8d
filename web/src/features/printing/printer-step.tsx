// The first run's last step: a receipt printer, attached to this computer or on the network. Each one added is
// saved at once, driven by the master, with the role of receipts; a test print says whether it is reached.
// The printers page holds everything else.

import { CircleAlert, CircleCheck, Plus, Printer as PrinterIcon, TestTube2 } from "lucide-react";
import { useState } from "react";
import { type Printer, printers } from "@/domain/printing/printers";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { Button, cn, Field, Input, List, ListRow, Section, useIsNarrow } from "@/ui";
import {
  type AddressProblem,
  blankPrinter,
  printerFor,
  readNetworkAddress,
  uniqueName,
  withPrinter,
} from "./printer-setup";
import { AttachedSection, savePrinters, useConnectionText } from "./printers-page";
import { runTestPrint, type TestOutcome } from "./test-print";

function TestResult({ outcome }: { outcome: TestOutcome | undefined }) {
  const t = useT("tessaron.printer_step");
  if (!outcome) return <span>{t("not_tried")}</span>;
  // The step shows what the printer answered, right here, so it does not send anyone to the printers page.
  const sent = outcome.result === "sent";
  const Icon = sent ? CircleCheck : CircleAlert;
  return (
    <span
      role="status"
      className={cn("flex items-start gap-1.5", sent ? "text-status-ok-fg" : "text-status-danger-fg")}
    >
      <Icon className="mt-0.5 size-4 shrink-0" />
      <span className="flex min-w-0 flex-col wrap-anywhere">
        <span className="font-semibold">{outcome.message}</span>
        {sent && <span>{t("test_sent_hint")}</span>}
        {outcome.result === "failed" &&
          (outcome.detailIsPlain ? (
            // Why it was not reached says what to check, in place of the general advice.
            <span>{outcome.detail}</span>
          ) : (
            <>
              <span>{t("test_failed_hint")}</span>
              {outcome.detail && (
                <span className="text-fg-muted">{t("it_answered", { detail: outcome.detail })}</span>
              )}
            </>
          ))}
      </span>
    </span>
  );
}

function AddedPrinter({ printer }: { printer: Printer }) {
  const t = useT("tessaron.printer_step");
  const connection = useConnectionText()(printer);
  const [testing, setTesting] = useState(false);
  const [outcome, setOutcome] = useState<TestOutcome>();
  const narrow = useIsNarrow();

  async function test() {
    setTesting(true);
    setOutcome(await runTestPrint(printer));
    setTesting(false);
  }

  const button = (
    <Button variant="outline" className="shrink-0 self-start" icon={TestTube2} busy={testing} onClick={test}>
      {t("test_print")}
    </Button>
  );
  return (
    <article aria-label={printer.name}>
      <ListRow
        leading={narrow ? undefined : <PrinterIcon className="size-5 text-fg-muted" />}
        title={printer.name}
        description={
          <span className="flex flex-col gap-1">
            <span>{connection}</span>
            <TestResult outcome={outcome} />
            {/* On a phone the button goes under what it says, which would otherwise be squeezed to a column. */}
            {narrow && button}
          </span>
        }
        trailing={narrow ? undefined : button}
      />
    </article>
  );
}

export function PrinterStep() {
  const t = useT("tessaron.printer_step");
  const field = useT("tessaron.printers");
  const failed = useT()("tessaron.settings_page.save_failed");
  const list = useSetting(printers);
  const [host, setHost] = useState("");
  const [port, setPort] = useState("9100");
  const [problem, setProblem] = useState<AddressProblem>();
  const [adding, setAdding] = useState(false);

  async function add(printer: Printer) {
    setAdding(true);
    const saved = await savePrinters(withPrinter(list, printer), failed);
    setAdding(false);
    return saved;
  }

  async function addNetwork() {
    const typed = readNetworkAddress(host, port);
    if ("problem" in typed) return setProblem(typed.problem);
    const name = uniqueName(
      typed.host,
      list.map((printer) => printer.name),
    );
    if (await add({ ...blankPrinter(), name, address: typed.host, port: typed.port })) {
      setHost("");
      setPort(String(typed.port));
    }
  }

  const problemText = (about: AddressProblem["field"]) =>
    problem?.field === about ? field(problem.key, problem.values) : undefined;
  const receiptPrinters = list.filter(({ roles }) => roles.includes("receipt"));
  return (
    <div className="flex flex-col gap-5">
      {receiptPrinters.length > 0 && (
        <Section title={t("added_title")} description={t("added_title_hint")}>
          <List>
            {receiptPrinters.map((printer) => (
              <AddedPrinter key={printer.id} printer={printer} />
            ))}
          </List>
        </Section>
      )}
      <AttachedSection onAdd={(found) => void add(printerFor(found, list))} />
      <Section title={t("network_title")} description={t("network_hint")}>
        <div className="flex items-start gap-2 narrow:flex-wrap">
          <Field className="flex-1 narrow:basis-full" label={field("host")} error={problemText("host")}>
            <Input
              value={host}
              placeholder="192.168.1.50"
              onValueChange={(typed) => {
                setHost(typed);
                setProblem(undefined);
              }}
              // The step sits in the wizard's form: Enter here adds the printer instead of finishing.
              onKeyDown={(event) => {
                if (event.key !== "Enter") return;
                event.preventDefault();
                void addNetwork();
              }}
            />
          </Field>
          <Field className="w-28" label={field("port")} error={problemText("port")}>
            <Input
              inputMode="numeric"
              value={port}
              placeholder="9100"
              onValueChange={(typed) => {
                setPort(typed);
                setProblem(undefined);
              }}
            />
          </Field>
          <div className="flex flex-col gap-1.5">
            {/* Stands in for a label, so that the button lines up with the boxes whatever is said under them. */}
            <span aria-hidden className="invisible text-caption font-semibold">
              {field("port")}
            </span>
            <Button variant="outline" icon={Plus} busy={adding} disabled={!host.trim()} onClick={addNetwork}>
              {t("add_network")}
            </Button>
          </div>
        </div>
      </Section>
      <p className="text-caption text-fg-muted">{t("skip_hint")}</p>
    </div>
  );
}
