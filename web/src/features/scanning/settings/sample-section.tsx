import { FlaskConical } from "lucide-react";
import { useState } from "react";
import { useCatalog } from "@/domain/catalog/published";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Gs1OriginBadge } from "@/parts/gs1-origin";
import { Button, Checkbox, FormSection, Input, optionsOf, Segmented } from "@/ui";
import { SampleDrawing } from "./drawing";
import type { TabProps } from "./props";
import {
  gs1Sample,
  handoffSample,
  productSample,
  type Sample,
  type SampleKind,
  sampleReference,
  storeSample,
} from "./samples";
import { type Counted, compareScan } from "./self-test";

function Differences({ differences }: { differences: Counted[] }) {
  const t = useT("tessaron.scanning_settings.bench");
  if (differences.length === 0)
    return <p className="font-semibold text-status-ok-fg">{t("self_test_same")}</p>;
  return (
    <ul className="list-disc ps-5">
      {differences.map(({ difference, count }) => (
        <li key={JSON.stringify(difference)}>
          {t(`difference.${difference.kind}`, { ...difference, count })}
        </li>
      ))}
    </ul>
  );
}

export interface SelfTest {
  sent: string;
  arrived?: string;
}

export function SampleSection({
  draft,
  selfTest,
  onSelfTest,
}: TabProps & { selfTest: SelfTest | undefined; onSelfTest(sent: string): void }) {
  const t = useT("tessaron.scanning_settings.bench");
  const entries = useCatalog().data?.entries;
  const currency = useSetting(venue.currency);
  const [kind, setKind] = useState<SampleKind>("product");
  const [gs1, setGs1] = useState({ amount: "weight" as "weight" | "price", batch: "", serial: "" });
  const [asUrl, setAsUrl] = useState(false);
  const [secondName, setSecondName] = useState(false);
  const [reference] = useState(sampleReference);

  const product = productSample(entries);
  const samples: Record<SampleKind, () => Sample> = {
    product: () => product,
    gs1: () => gs1Sample({ gtin: product.text, ...gs1 }),
    store: () => storeSample(draft.labelLayout),
    handoff: () => handoffSample(reference, { host: draft.handoffHost, currency, asUrl, secondName }),
  };
  const sample = samples[kind]();
  const differences =
    selfTest?.arrived !== undefined ? compareScan(selfTest.sent, selfTest.arrived) : undefined;

  return (
    <FormSection title={t("samples")} description={t("samples_hint")}>
      <div className="flex flex-col gap-3 px-4 py-3">
        <Segmented<SampleKind>
          aria-label={t("samples")}
          options={optionsOf(["product", "gs1", "store", "handoff"], (sample) => t(`sample_${sample}`))}
          value={kind}
          onChange={setKind}
        />
        {kind === "gs1" && (
          <div className="flex flex-wrap items-end gap-3">
            <Segmented
              aria-label={t("sample_gs1")}
              options={optionsOf(["weight", "price"], (amount) => t(`gs1_${amount}`))}
              value={gs1.amount}
              onChange={(amount) => setGs1({ ...gs1, amount })}
            />
            {(["batch", "serial"] as const).map((part) => (
              <Input
                key={part}
                className="w-36"
                aria-label={t(`gs1_${part}`)}
                placeholder={t(`gs1_${part}`)}
                value={gs1[part]}
                onValueChange={(typed) => setGs1({ ...gs1, [part]: typed })}
              />
            ))}
          </div>
        )}
        {kind === "handoff" && (
          <div className="flex flex-wrap gap-6">
            <Checkbox label={t("handoff_url")} checked={asUrl} onChange={setAsUrl} />
            <Checkbox label={t("handoff_second_name")} checked={secondName} onChange={setSecondName} />
          </div>
        )}
        {sample.drawing && (
          <div className="flex flex-wrap items-center gap-3">
            <SampleDrawing drawing={sample.drawing} label={sample.written[0] ?? sample.text} />
            {sample.drawing.kind === "ean" && kind === "product" && (
              <Gs1OriginBadge code={sample.drawing.digits} />
            )}
          </div>
        )}
        {!sample.drawing && <p className="text-caption text-fg-muted">{t("no_drawing")}</p>}
        {sample.written.map((text) => (
          <pre
            key={text}
            className="overflow-auto rounded-md bg-surface-muted p-2 font-mono text-caption break-all whitespace-pre-wrap"
          >
            {text}
          </pre>
        ))}
        <Button variant="outline" icon={FlaskConical} onClick={() => onSelfTest(sample.text)}>
          {t(selfTest && selfTest.arrived === undefined ? "waiting" : "self_test")}
        </Button>
        {differences === undefined && selfTest?.arrived !== undefined && <p>{t("self_test_too_long")}</p>}
        {differences && <Differences differences={differences} />}
      </div>
    </FormSection>
  );
}
