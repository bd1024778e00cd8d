import { Minus, Plus } from "lucide-react";
import { useState } from "react";
import { useT } from "@/i18n";
import { Button, Input, Modal } from "@/ui";

const CHOICES = [10, 15, 30];
const STEP = 5;

/** The ready-in choices that the platform takes: all of them without a limit. */
export function acceptChoices(maxMinutes: number | null | undefined): number[] {
  return CHOICES.filter((minutes) => maxMinutes == null || minutes <= maxMinutes);
}

/** A stepped value, never below 1 nor above the limit. */
export function stepMinutes(text: string, by: number, maxMinutes: number | null | undefined): number {
  const from = Number.parseInt(text, 10);
  const next = (Number.isFinite(from) ? from : 15) + by;
  return Math.max(1, maxMinutes == null ? next : Math.min(maxMinutes, next));
}

/** Whole minutes above 0 within the limit; none otherwise. */
export function typedMinutes(text: string, maxMinutes: number | null | undefined): number | undefined {
  if (!/^\d+$/.test(text.trim())) return undefined;
  const minutes = Number(text.trim());
  return minutes > 0 && (maxMinutes == null || minutes <= maxMinutes) ? minutes : undefined;
}

/** Asks how soon the order will be ready; `onAccept` without minutes leaves it to the platform. */
export function AcceptDialog({
  maxMinutes,
  suggested,
  onAccept,
  onClose,
}: {
  maxMinutes?: number | null;
  /** What this terminal suggests, such as the listing's prep time. */
  suggested?: number;
  onAccept(minutes?: number): void;
  onClose(): void;
}) {
  const t = useT("tessaron.order_board");
  const all = useT();
  const [text, setText] = useState(suggested ? String(suggested) : "");
  const minutes = typedMinutes(text, maxMinutes);
  return (
    <Modal
      title={t("accept_title")}
      onClose={onClose}
      preventOutsideClose={text !== "" && text !== String(suggested ?? "")}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            {all("common.cancel")}
          </Button>
          <Button disabled={minutes === undefined} onClick={() => onAccept(minutes)}>
            {t("accept_minutes", { minutes: minutes ?? "…" })}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        <Button variant="outline" size="lg" onClick={() => onAccept()}>
          {t("accept_asap")}
        </Button>
        <div className="grid grid-cols-3 gap-2">
          {acceptChoices(maxMinutes).map((choice) => (
            <Button key={choice} variant="outline" size="lg" onClick={() => onAccept(choice)}>
              {t("minutes", { minutes: choice })}
            </Button>
          ))}
        </div>
        <div className="flex items-center gap-2">
          <Button
            variant="outline"
            size="icon"
            icon={Minus}
            aria-label="−5"
            onClick={() => setText(String(stepMinutes(text, -STEP, maxMinutes)))}
          />
          <Input
            aria-label={t("custom_minutes")}
            inputMode="numeric"
            className="w-24 text-center tabular-nums"
            value={text}
            onValueChange={setText}
          />
          <Button
            variant="outline"
            size="icon"
            icon={Plus}
            aria-label="+5"
            onClick={() => setText(String(stepMinutes(text, STEP, maxMinutes)))}
          />
          <span className="text-fg-muted">{t("min")}</span>
        </div>
      </div>
    </Modal>
  );
}
