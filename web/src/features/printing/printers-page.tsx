// Settings → Printers: the venue's printers, those attached to this computer, and the cash drawer.

import {
  Bell,
  CircleAlert,
  CircleCheck,
  Pencil,
  Plus,
  Printer as PrinterIcon,
  RefreshCw,
  ScanSearch,
  TestTube2,
  Trash2,
} from "lucide-react";
import { useState } from "react";
import { useNow } from "@/domain/dates";
import { failureText, showFailure } from "@/domain/failures";
import { PrintFailure, printJob } from "@/domain/printing/jobs";
import { buzzerOps } from "@/domain/printing/ops";
import { type Printer, printers, targetOf } from "@/domain/printing/printers";
import { change, saveSettings, useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { t as translate, useT } from "@/i18n";
import {
  Badge,
  Button,
  cn,
  confirm,
  EmptyState,
  List,
  ListRow,
  LoadingState,
  Section,
  type Tone,
  toast,
  useIsNarrow,
} from "@/ui";
import { useAttachedPrinters } from "./attached";
import { DrawerSection } from "./drawer-section";
import { answeredNothing, type Identification, identifyPrinter } from "./identify";
import { PrintOutcomeLine } from "./print-outcome";
import { PrinterEditor, useOwnerOptions, useOwnerReachable } from "./printer-editor";
import {
  askedAgo,
  blankPrinter,
  type FoundPrinter,
  hex4,
  printerFor,
  type StatusLabel,
  statusLabel,
  withPrinter,
} from "./printer-setup";
import { runTestPrint, type TestOutcome } from "./test-print";

const STATUS_TONES: Record<StatusLabel, Tone> = {
  none: "neutral",
  offline: "danger",
  paper_out: "danger",
  cover_open: "warn",
  paper_low: "warn",
  error: "warn",
  ready: "ok",
};

/** Writes the whole list at once; answers whether that was taken. */
export async function savePrinters(list: Printer[], failure: string): Promise<boolean> {
  try {
    await saveSettings(change(printers, list));
    return true;
  } catch (error) {
    showFailure(error, failure);
    return false;
  }
}

/** How a printer is reached, as its row says it. */
export function useConnectionText() {
  const t = useT("tessaron.printers");
  return (printer: Printer) => {
    const { transport, address, port, vendorId, productId } = printer;
    if (transport === "document")
      return address ? t("conn_office", { name: address }) : t("conn_system_default");
    if (transport === "network") return address ? `${address}:${port ?? 9100}` : t("conn_no_address");
    if (transport === "usb")
      return vendorId !== undefined && productId !== undefined
        ? `USB ${hex4(vendorId)}:${hex4(productId)}`
        : t("conn_no_usb");
    return address ? t("conn_queue", { name: address }) : t("conn_no_queue");
  };
}

function IdentityLines({ printer, found }: { printer: Printer; found: Identification }) {
  const t = useT("tessaron.printers");
  const now = useNow(60_000);
  const { manufacturer, model, firmware, serial, fontLanguage } = found.identity;
  const pieces = [
    [manufacturer, model].filter(Boolean).join(" "),
    firmware && t("firmware", { value: firmware }),
    serial && t("serial", { value: serial }),
    fontLanguage && t("font_set", { value: fontLanguage }),
  ].filter(Boolean);
  const ago = askedAgo(found.at, now);
  return (
    <div className="flex flex-col gap-0.5 text-caption" data-printer={printer.id}>
      <span>
        {pieces.length ? pieces.join(" · ") : t(found.status ? "no_identity_answers" : "no_identity")}
      </span>
      {found.advice && <span className="text-status-warn-fg">{found.advice}</span>}
      <span className="text-fg-subtle">{t(ago.key, { count: ago.count })}</span>
    </div>
  );
}

/** What the printer's own buttons last came to, said on its row: the test print's result, or why it could not be asked. */
interface RowAnswer {
  tone: "ok" | "warn" | "danger";
  text: string;
  hint?: string;
}

const ANSWER_OF_TEST: Record<TestOutcome["result"], RowAnswer["tone"]> = {
  sent: "ok",
  elsewhere: "warn",
  no_address: "danger",
  failed: "danger",
};

function RowAnswerLine({ answer }: { answer: RowAnswer }) {
  const Icon = answer.tone === "ok" ? CircleCheck : CircleAlert;
  return (
    <span
      role="status"
      className={cn(
        "flex items-start gap-1.5 text-caption",
        answer.tone === "ok"
          ? "text-status-ok-fg"
          : answer.tone === "warn"
            ? "text-status-warn-fg"
            : "text-status-danger-fg",
      )}
    >
      <Icon className="mt-0.5 size-4 shrink-0" />
      <span className="min-w-0 wrap-anywhere">
        {answer.text}
        {answer.hint && <span className="block text-fg-muted">{answer.hint}</span>}
      </span>
    </span>
  );
}

function PrinterRow({
  printer,
  identification,
  onIdentified,
  onEdit,
  onRemove,
}: {
  printer: Printer;
  identification?: Identification;
  onIdentified(found: Identification): void;
  onEdit(): void;
  onRemove(): void;
}) {
  const t = useT("tessaron.printers");
  const { viewOnly } = usePageAccess();
  const connection = useConnectionText()(printer);
  const owner = useOwnerOptions(printer.ownerDeviceId).find(({ value }) => value === printer.ownerDeviceId);
  const reachable = useOwnerReachable(printer.ownerDeviceId);
  const [asking, setAsking] = useState(false);
  const [testing, setTesting] = useState(false);
  const isOffice = printer.transport === "document";
  const target = targetOf(printer);
  const [answer, setAnswer] = useState<RowAnswer>();
  const noAddress = () => t("no_address_toast", { name: printer.name });
  const narrow = useIsNarrow();

  async function identify() {
    if (!target) return setAnswer({ tone: "danger", text: noAddress() });
    setAsking(true);
    setAnswer(undefined);
    try {
      const found = await identifyPrinter(target);
      onIdentified(found);
      if (answeredNothing(found)) setAnswer({ tone: "warn", text: t("no_queries", { name: printer.name }) });
    } catch (error) {
      setAnswer({ tone: "danger", text: failureText(error, t("unreachable")) });
    } finally {
      setAsking(false);
    }
  }

  async function test() {
    setTesting(true);
    setAnswer(undefined);
    const outcome = await runTestPrint(printer);
    setAnswer({
      tone: ANSWER_OF_TEST[outcome.result],
      text: outcome.message,
      hint: outcome.result === "failed" ? outcome.hint : undefined,
    });
    setTesting(false);
  }

  async function buzz() {
    if (!target) return setAnswer({ tone: "danger", text: noAddress() });
    setAnswer(undefined);
    try {
      await printJob(printer, "buzzer", buzzerOps());
      setAnswer({ tone: "ok", text: t("buzzer_sent", { name: printer.name }) });
    } catch (error) {
      // What the printer said is on the row already, in its last print's line; this says what failed and what to do.
      const hint = error instanceof PrintFailure ? error.hint : undefined;
      setAnswer({
        tone: "danger",
        text: failureText(error, translate("tessaron.printing.print_failed")),
        hint,
      });
    }
  }

  const actions = (
    <span className={cn("flex flex-wrap gap-1", narrow ? "-ms-2" : "max-w-96 justify-end")}>
      <Button variant="ghost" size="sm" icon={TestTube2} busy={testing} onClick={test}>
        {t("test_print")}
      </Button>
      {!isOffice && (
        <>
          <Button variant="ghost" size="sm" icon={Bell} onClick={buzz}>
            {t("buzzer")}
          </Button>
          <Button variant="ghost" size="sm" icon={ScanSearch} busy={asking} onClick={identify}>
            {asking ? t("asking") : t("identify")}
          </Button>
        </>
      )}
      <Button variant="ghost" size="sm" icon={Pencil} disabled={viewOnly} onClick={onEdit}>
        {t("edit")}
      </Button>
      <Button variant="ghost" size="sm" icon={Trash2} disabled={viewOnly} onClick={onRemove}>
        {t("remove")}
      </Button>
    </span>
  );
  const roles = isOffice ? [t("office_role")] : printer.roles.map((role) => t(`role_${role}`));
  const status = identification && statusLabel(identification.status);
  return (
    <article aria-label={printer.name}>
      <ListRow
        leading={<PrinterIcon className="size-5 text-fg-muted" />}
        title={
          <span className="flex flex-wrap items-center gap-2">
            <span className="truncate">{printer.name}</span>
            {status && <Badge tone={STATUS_TONES[status]}>{t(`status_${status}`)}</Badge>}
          </span>
        }
        description={
          <span className="flex flex-col gap-1">
            <span>
              {[
                connection,
                isOffice
                  ? t("office_pages", { sheet: printer.sheet === "letter" ? "Letter" : "A4" })
                  : t("paper_width", { width: printer.paperWidth.replace("mm", " mm") }),
                t("driven_by_line", { device: owner?.label ?? printer.ownerDeviceId }),
              ].join(" · ")}
              {reachable === false && (
                <span className="text-status-warn-fg"> · {t("device_unreachable")}</span>
              )}
            </span>
            <span className="flex flex-wrap gap-1">
              {roles.length ? (
                roles.map((role) => <Badge key={role}>{role}</Badge>)
              ) : (
                <Badge tone="warn">{t("prints_nothing")}</Badge>
              )}
            </span>
            {answer && <RowAnswerLine answer={answer} />}
            <PrintOutcomeLine printerId={printer.id} />
            {identification && <IdentityLines printer={printer} found={identification} />}
            {/* On a phone the buttons go under the printer, which would otherwise be squeezed to a column. */}
            {narrow && actions}
          </span>
        }
        trailing={narrow ? undefined : actions}
      />
    </article>
  );
}

function FoundRow({ found, onAdd }: { found: FoundPrinter; onAdd(): void }) {
  const t = useT("tessaron.printers");
  const { viewOnly } = usePageAccess();
  const used = found.alsoConfigured.length > 0;
  return (
    <article aria-label={found.label}>
      <ListRow
        title={found.label}
        description={
          <span className="flex flex-col gap-0.5">
            <span>{found.detail}</span>
            {used && (
              <span className="text-status-warn-fg">
                {t("already_used", { names: found.alsoConfigured.join(", ") })}
              </span>
            )}
          </span>
        }
        trailing={
          <Button variant="outline" size="sm" icon={Plus} disabled={viewOnly} onClick={onAdd}>
            {used ? t("add_another") : t("add_this")}
          </Button>
        }
      />
    </article>
  );
}

/** The attached printers, as a section of a page. */
export function AttachedSection({ onAdd }: { onAdd(found: FoundPrinter): void }) {
  const t = useT("tessaron.printers");
  const attached = useAttachedPrinters();
  return (
    <Section
      title={t("attached_title")}
      description={t("attached_hint")}
      actions={
        <Button
          variant="ghost"
          size="sm"
          icon={RefreshCw}
          disabled={attached.looking}
          onClick={attached.lookAgain}
        >
          {t("look_again")}
        </Button>
      }
    >
      {attached.looking ? (
        <LoadingState label={t("looking")} />
      ) : attached.found.length ? (
        <List>
          {attached.found.map((found) => (
            <FoundRow key={found.key} found={found} onAdd={() => onAdd(found)} />
          ))}
        </List>
      ) : (
        <EmptyState
          icon={PrinterIcon}
          title={attached.usbFailed ? t("usb_bus_failed") : t("none_attached")}
          description={attached.queuesFailed}
        />
      )}
      {attached.usbFailed && attached.found.length > 0 && (
        <p className="text-caption text-status-warn-fg">{t("usb_bus_failed")}</p>
      )}
    </Section>
  );
}

export function PrintersPage() {
  const t = useT("tessaron.printers");
  const list = useSetting(printers);
  const attached = useAttachedPrinters();
  const { viewOnly } = usePageAccess();
  const [editing, setEditing] = useState<{ printer: Printer; isNew: boolean }>();
  const [identified, setIdentified] = useState<Record<string, Identification>>({});
  const saveFailed = useT()("tessaron.settings_page.save_failed");

  async function remove(printer: Printer) {
    const agreed = await confirm({
      title: t("remove_title", { name: printer.name }),
      description: t("remove_confirm"),
      confirmLabel: t("remove"),
      destructive: true,
    });
    if (!agreed) return;
    if (
      await savePrinters(
        list.filter(({ id }) => id !== printer.id),
        saveFailed,
      )
    )
      toast.success(t("removed", { name: printer.name }));
  }

  return (
    <div className="flex flex-col gap-5">
      <Section
        title={t("title")}
        description={t("hint")}
        actions={
          <Button
            variant="outline"
            size="sm"
            icon={Plus}
            disabled={viewOnly}
            onClick={() => setEditing({ printer: blankPrinter(), isNew: true })}
          >
            {t("add_a_printer")}
          </Button>
        }
      >
        {list.length ? (
          <List>
            {list.map((printer) => (
              <PrinterRow
                key={printer.id}
                printer={printer}
                identification={identified[printer.id]}
                onIdentified={(found) => setIdentified((known) => ({ ...known, [printer.id]: found }))}
                onEdit={() => setEditing({ printer, isNew: false })}
                onRemove={() => remove(printer)}
              />
            ))}
          </List>
        ) : (
          <EmptyState
            icon={PrinterIcon}
            title={t("none_configured")}
            description={t("none_configured_hint")}
          />
        )}
      </Section>
      <AttachedSection onAdd={(found) => setEditing({ printer: printerFor(found, list), isNew: true })} />
      <DrawerSection />
      {editing && (
        <PrinterEditor
          printer={editing.printer}
          isNew={editing.isNew}
          found={attached.found}
          onRescan={attached.lookAgain}
          onSave={async (record) => {
            const saved = await savePrinters(withPrinter(list, record), saveFailed);
            if (saved) toast.success(t("saved", { name: record.name }));
            return saved;
          }}
          onClose={() => setEditing(undefined)}
        />
      )}
    </div>
  );
}
