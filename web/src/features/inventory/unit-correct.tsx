import { useState } from "react";
import { useNavigate } from "react-router";
import { parseQuantity, quantityText } from "@/domain/measures";
import { INVENTORY_PATH } from "@/domain/paths";
import { availableMilli } from "@/domain/stock";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import { type AdjustReason, type StockUnitView, textLimits } from "@/native/bindings.gen";
import {
  Banner,
  Button,
  confirm,
  Field,
  Input,
  Modal,
  Select,
  SubmitActions,
  TextArea,
  toast,
  useSingleFlight,
} from "@/ui";

const REASONS: AdjustReason[] = ["waste", "breakage", "theft", "expired", "correction", "other"];

export function CorrectDialog({
  unit,
  name,
  onClose,
}: {
  unit: StockUnitView;
  name: string;
  onClose(): void;
}) {
  const t = useT("tessaron.inventory");
  const navigate = useNavigate();
  const [delta, setDelta] = useState("");
  const [reason, setReason] = useState<AdjustReason>("waste");
  const [note, setNote] = useState("");
  const { run, running } = useSingleFlight();
  const deltaMilli = parseQuantity(delta);
  const known = unit.onHandMilli !== null;
  const ready = known && deltaMilli !== undefined && deltaMilli !== 0;
  const quantity = (milli: number | undefined) =>
    milli === undefined ? "—" : quantityText(milli, unit.unit);

  async function apply() {
    if (deltaMilli === undefined) return;
    const trimmed = note.trim();
    const payload = { stockUnitId: unit.id, deltaMilli, reason, ...(trimmed && { note: trimmed }) };
    if (await submitWithApproval("inventory.adjust", payload)) onClose();
  }

  async function stopTracking() {
    const question = {
      title: t("stop_tracking_question", { name }),
      description: t("stop_tracking_hint"),
      confirmLabel: t("stop_tracking"),
      destructive: true,
    };
    if (!(await confirm(question))) return;
    if (!(await submitWithApproval("inventory.untrack", { stockUnitId: unit.id }))) return;
    toast.success(t("untracked", { name }));
    onClose();
    navigate(INVENTORY_PATH);
  }

  return (
    <Modal
      title={t("correct_title", { name })}
      description={t("correct_numbers", {
        onHand: unit.onHandMilli === null ? t("not_counted") : quantity(unit.onHandMilli),
        reserved: quantity(unit.reservedMilli),
        available: quantity(availableMilli(unit)),
      })}
      onClose={onClose}
      onSubmit={() => ready && run("apply", apply)}
      footer={
        <>
          <Button
            variant="ghost"
            className="me-auto text-status-danger-fg"
            busy={running === "untrack"}
            onClick={() => run("untrack", stopTracking)}
          >
            {t("stop_tracking")}
          </Button>
          {known && (
            <SubmitActions
              label={t("apply")}
              onCancel={onClose}
              busy={running === "apply"}
              disabled={!ready}
            />
          )}
        </>
      }
    >
      {known ? (
        <>
          <Field label={t("change")} hint={t("change_hint")}>
            <Input autoFocus inputMode="decimal" value={delta} onValueChange={setDelta} />
          </Field>
          <Field label={t("reason")}>
            <Select
              value={reason}
              onChange={setReason}
              options={REASONS.map((each) => ({ value: each, label: t(`reason_${each}`) }))}
            />
          </Field>
          <Field label={t("note")}>
            <TextArea limit={textLimits.commandText} value={note} onValueChange={setNote} />
          </Field>
        </>
      ) : (
        <Banner tone="neutral">{t("nothing_to_correct")}</Banner>
      )}
      <p className="text-caption text-fg-muted">{t("stop_tracking_hint")}</p>
    </Modal>
  );
}
