import { Banknote, ChevronDown, CreditCard, Wallet } from "lucide-react";
import { useState } from "react";
import { toggleOf } from "@/domain/binding";
import { patchAt } from "@/domain/lists";
import { usePicture } from "@/domain/pictures";
import { type PaymentMethod, paymentMethods, tips } from "@/domain/pricing/payment-methods";
import { type PaymentTerminal, paymentTerminals } from "@/domain/pricing/terminals";
import { useSettingsDraft } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { PictureChoice } from "@/parts/picture-choice";
import {
  AddButton,
  Badge,
  ButtonRow,
  cn,
  Field,
  FormGrid,
  FormSection,
  IconBadge,
  Input,
  Segmented,
  Select,
  Switch,
  SwitchRow,
} from "@/ui";
import { methodProblems, terminalProblems } from "../problems";
import { RowActions } from "../row-actions";
import { FeeEditor } from "./fee-editor";
import { Terminals } from "./terminals";

const SETTINGS = { methods: paymentMethods, terminals: paymentTerminals, tips };
const KIND_ICONS = { cash: Banknote, card: CreditCard, other: Wallet };
const KINDS = ["cash", "card", "other"] as const;

interface MethodProps {
  method: PaymentMethod;
  onChange(changes: Partial<PaymentMethod>): void;
}

function MethodFields({ method, terminals, onChange }: MethodProps & { terminals: PaymentTerminal[] }) {
  const t = useT("tessaron");
  const isCash = method.kind === "cash";
  const readers = terminals.map(({ id, label }) => ({ value: id, label }));

  return (
    <FormGrid className="pt-3 pb-1">
      <Field label={t("payments.name")}>
        <Input value={method.label} onValueChange={(label) => onChange({ label })} />
      </Field>
      <Field label={t("payments.kind")}>
        <Segmented
          options={KINDS.map((value) => ({ value, label: t(`method.${value}`) }))}
          value={method.kind}
          onChange={(kind) =>
            onChange(kind === "cash" ? { kind, surcharge: undefined, terminalId: undefined } : { kind })
          }
        />
      </Field>
      {!isCash && <FeeEditor method={method} onChange={(surcharge) => onChange({ surcharge })} />}
      {(!isCash || method.terminalId) && (
        <Field label={t("payments.terminal.title")}>
          <Select
            options={[{ value: "", label: t("payments.terminal.none") }, ...readers]}
            value={method.terminalId ?? ""}
            onChange={(id) => onChange({ terminalId: id || undefined })}
          />
        </Field>
      )}
      <div className="col-span-full">
        <PictureChoice label={t("payments.mark")} url={method.logo} onChange={(logo) => onChange({ logo })} />
      </div>
    </FormGrid>
  );
}

function MethodHeading({
  method,
  isOpen,
  onPress,
}: {
  method: PaymentMethod;
  isOpen: boolean;
  onPress(): void;
}) {
  const t = useT("tessaron.payments");
  const logo = usePicture(method.logo);
  return (
    <button
      type="button"
      aria-expanded={isOpen}
      className="flex min-h-11 min-w-0 flex-1 basis-40 items-center gap-3 text-start"
      onClick={onPress}
    >
      {logo ? (
        <img src={logo} alt="" className="size-10 rounded-lg object-contain" />
      ) : (
        <IconBadge icon={KIND_ICONS[method.kind]} tone={method.enabled ? "primary" : "neutral"} />
      )}
      <span className="truncate font-semibold">{method.label || t("unnamed")}</span>
      {method.surcharge && <Badge>{t("fee.title")}</Badge>}
      <ChevronDown className={cn("text-fg-subtle transition-transform", isOpen && "rotate-180")} />
    </button>
  );
}

export function PaymentsPage() {
  const t = useT("tessaron.payments");
  const { draft, patch } = useSettingsDraft(SETTINGS, {
    problems: ({ methods, terminals }) => [
      ...methodProblems(methods, terminals),
      ...terminalProblems(terminals),
    ],
  });
  const { methods, terminals } = draft;
  const [openId, setOpenId] = useState<string>();

  function add() {
    const id = crypto.randomUUID();
    patch({ methods: [...methods, { id, label: "", kind: "card", enabled: true }] });
    setOpenId(id);
  }

  return (
    <>
      <FormSection title={t("options")} description={t("options_hint")}>
        {methods.map((method, index) => {
          const isOpen = method.id === openId;
          const edit = (changes: Partial<PaymentMethod>) =>
            patch({ methods: patchAt(methods, index, changes) });
          return (
            <div key={method.id} className="py-2!">
              <div className="flex flex-wrap items-center gap-x-3">
                <MethodHeading
                  method={method}
                  isOpen={isOpen}
                  onPress={() => setOpenId(isOpen ? undefined : method.id)}
                />
                <Switch
                  aria-label={t("enabled", { name: method.label })}
                  {...toggleOf(method, edit, "enabled")}
                />
                <RowActions
                  rows={methods}
                  index={index}
                  onChange={(changed) => patch({ methods: changed })}
                />
              </div>
              {isOpen && <MethodFields method={method} terminals={terminals} onChange={edit} />}
            </div>
          );
        })}
        <ButtonRow>
          <AddButton onClick={add}>{t("add")}</AddButton>
        </ButtonRow>
      </FormSection>
      <FormSection>
        <SwitchRow
          label={t("tips")}
          hint={t("tips_hint")}
          checked={draft.tips.enabled}
          onChange={(enabled) => patch({ tips: { enabled } })}
        />
      </FormSection>
      <Terminals terminals={terminals} onChange={(changed) => patch({ terminals: changed })} />
    </>
  );
}
