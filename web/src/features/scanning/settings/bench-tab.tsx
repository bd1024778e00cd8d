import { ScanLine } from "lucide-react";
import { useState } from "react";
import { plainQuantity, quantityText } from "@/domain/measures";
import { useMoney } from "@/domain/money";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Banner, Button, Detail, Details, Field, FormSection, TextArea } from "@/ui";
import type { Scan } from "../capture";
import { payloadOf } from "../codes/handoff";
import { readLabel } from "../codes/labels";
import { recognize } from "../codes/recognize";
import { activeRecognizers } from "../settings";
import { TicketLines } from "../till/ticket-dialog";
import { useScans } from "../use-scans";
import { shapeOf, urlFault } from "./bench-verdict";
import { contractProblems } from "./contract";
import type { TabProps } from "./props";
import { SampleSection, type SelfTest } from "./sample-section";

function Arrival({ scan }: { scan: Scan }) {
  const t = useT("tessaron.scanning_settings.bench");
  const { diagnostic, text } = scan;
  const serial = diagnostic.transport === "serial";
  const bytes = diagnostic.bytes?.length;
  return (
    <FormSection title={t("arrived")}>
      <Details className="px-4 py-3">
        <Detail label={t("arrived_by")}>{t(serial ? "by_serial" : "by_keys")}</Detail>
        <Detail label={t("characters")}>{text.length}</Detail>
        {bytes !== undefined && <Detail label={t("bytes")}>{bytes}</Detail>}
        {diagnostic.elapsedMs !== undefined && (
          <Detail label={t("took")}>{`${diagnostic.elapsedMs} ms`}</Detail>
        )}
        {diagnostic.maxGapMs !== undefined && (
          <Detail label={t("longest_gap")}>{`${diagnostic.maxGapMs} ms`}</Detail>
        )}
        <Detail label={t("ended_by")}>{t(`ended.${diagnostic.terminatedBy}`)}</Detail>
      </Details>
      {bytes !== undefined && bytes > text.length && (
        <div className="px-4 pb-3">
          <Banner tone="info">{t("multibyte", { bytes, characters: text.length })}</Banner>
        </div>
      )}
      {diagnostic.transport === "wedge" && diagnostic.terminatedBy === "idle" && (
        <div className="px-4 pb-3">
          <Banner tone="warn">{t("ended_on_pause")}</Banner>
        </div>
      )}
    </FormSection>
  );
}

const LONGEST_PRINTED_PAYLOAD = 20000;

function Contract({ payload }: { payload: string }) {
  const t = useT("tessaron.scanning_settings.bench");
  const problems = contractProblems(payload);
  if (!problems) return null;
  // Where each printed line starts, which names it.
  let offset = 0;
  const marked = new Set(problems.map(({ path }) => path.replace(/^.*\./, "")));
  const printed =
    payload.length <= LONGEST_PRINTED_PAYLOAD ? JSON.stringify(JSON.parse(payload), null, 2) : undefined;
  return (
    <Banner tone={problems.length ? "warn" : "ok"} title={t("contract")}>
      {problems.length === 0 && t("contract_ok")}
      <ul className="list-disc ps-5">
        {problems.map((problem) => (
          <li key={`${problem.path}-${problem.kind}`}>{t(`contract_${problem.kind}`, { ...problem })}</li>
        ))}
      </ul>
      {printed && problems.length > 0 && (
        <pre className="mt-2 max-h-64 overflow-auto rounded-md bg-surface-elevated p-2 font-mono text-caption text-fg">
          {printed.split("\n").map((line) => {
            const start = offset;
            offset += line.length + 1;
            const key = /^\s*"([^"]+)":/.exec(line)?.[1];
            return (
              <div
                key={start}
                className={
                  key && marked.has(key) ? "bg-status-warn-surface font-bold text-status-warn-fg" : ""
                }
              >
                {line}
              </div>
            );
          })}
        </pre>
      )}
    </Banner>
  );
}

function Verdict({ text, draft }: { text: string } & TabProps) {
  const t = useT("tessaron.scanning_settings.bench");
  const labels = useT("tessaron.scanning_settings");
  const rejection = useT("tessaron.scanning.rejection");
  const money = useMoney();
  const fault = urlFault(text);
  const label = readLabel(text, draft.labelLayout, draft.labelWeightDecimals);
  const context = { currency: getSetting(venue.currency).toUpperCase(), sources: draft.sources };
  const recognition = label ? undefined : recognize(text, activeRecognizers(draft.recognizers), context);
  const shape = shapeOf(text);
  const payload = payloadOf(text.trim());
  // A payload is held against the contract instead; the shape of its characters says nothing more.
  const contract = payload !== undefined && payload !== "malformed";

  return (
    <FormSection title={t("verdict")}>
      <div className="flex flex-col gap-3 px-4 py-3">
        <pre className="max-h-40 overflow-auto rounded-md bg-surface-muted p-2 font-mono text-caption break-all whitespace-pre-wrap">
          {text}
        </pre>
        {fault && <Banner tone="danger">{t(`url_${fault}`)}</Banner>}
        {label && (
          <Banner tone="ok" title={t("as_label")}>
            {label.qtyMilli !== undefined
              ? labels("label_amount", {
                  code: label.itemCode,
                  amount: label.unit
                    ? quantityText(label.qtyMilli, label.unit)
                    : plainQuantity(label.qtyMilli),
                })
              : labels("label_price", { code: label.itemCode, price: money(label.priceMinor ?? 0) })}
          </Banner>
        )}
        {recognition && "ticket" in recognition && (
          <Banner tone="ok" title={t(`as_ticket_${recognition.ticket.recognizer}`)}>
            <TicketLines ticket={recognition.ticket} />
          </Banner>
        )}
        {recognition && "rejection" in recognition && (
          <Banner tone="danger" title={t("refused")}>
            {rejection(recognition.rejection.code, recognition.rejection.params)}
          </Banner>
        )}
        {contract && <Contract payload={payload} />}
        {!label && !(recognition && "ticket" in recognition) && !contract && (
          <Banner tone="neutral" title={t(recognition ? "shape_title" : "looked_up")}>
            {t(`shape.${shape.kind}`, {
              identifier: "identifier" in shape ? shape.identifier : "",
              length: "length" in shape ? shape.length : 0,
            })}
            {"checks" in shape && ` ${t(shape.checks ? "check_ok" : "check_wrong")}`}
          </Banner>
        )}
      </div>
    </FormSection>
  );
}

export function BenchTab({ draft, patch }: TabProps) {
  const t = useT("tessaron.scanning_settings.bench");
  const [armed, setArmed] = useState(false);
  const [scan, setScan] = useState<Scan>();
  const [typed, setTyped] = useState("");
  const [portError, setPortError] = useState<string>();
  const [selfTest, setSelfTest] = useState<SelfTest>();

  useScans(
    draft,
    {
      onScan(arrived) {
        setScan(arrived);
        setSelfTest((test) =>
          test && test.arrived === undefined ? { ...test, arrived: arrived.text } : undefined,
        );
        setTyped("");
        setArmed(false);
      },
      onSerialError: (message) => setPortError(message || undefined),
    },
    { active: armed, inFields: true },
  );

  const shown = typed.trim() || scan?.text;
  return (
    <>
      <FormSection title={t("title")} description={t("hint")}>
        <div data-accepts-scans className="flex flex-col gap-3 px-4 py-3">
          <Button
            size="lg"
            icon={ScanLine}
            variant={armed ? "outline" : "default"}
            onClick={() => {
              setPortError(undefined);
              setArmed(!armed);
            }}
          >
            {t(armed ? "waiting" : "capture")}
          </Button>
          {portError && <Banner tone="danger">{`${t("port_unreadable")} ${portError}`}</Banner>}
        </div>
        <Field className="px-4 py-3" label={t("paste")} hint={t("paste_hint")}>
          <TextArea
            className="w-full font-mono"
            rows={3}
            value={typed}
            onChange={(event) => setTyped(event.target.value)}
          />
        </Field>
      </FormSection>
      {scan && !typed.trim() && <Arrival scan={scan} />}
      {shown && <Verdict text={shown} draft={draft} patch={patch} />}
      <SampleSection
        draft={draft}
        patch={patch}
        selfTest={selfTest}
        onSelfTest={(sent) => {
          setSelfTest({ sent });
          setArmed(true);
        }}
      />
    </>
  );
}
