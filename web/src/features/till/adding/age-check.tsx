// Making sure that a guest is old enough, once per order and age.

import { Eye, IdCard, UserCheck } from "lucide-react";
import { useState } from "react";
import { dates } from "@/domain/dates";
import { submitOnOrder } from "@/domain/orders/submit";
import type { AgeQuestion } from "@/domain/orders/till";
import { slots } from "@/domain/slots";
import { t, useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { ask, Banner, Button, IconBadge, Modal, Tile, toast } from "@/ui";
import type { Sale } from "../use-sale";
import { ageOn } from "./age";

const METHODS = [
  { method: "id_document", icon: IdCard },
  { method: "clearly_of_age", icon: Eye },
  { method: "known_guest", icon: UserCheck },
] as const;

type Method = (typeof METHODS)[number]["method"];

const clears = (birthDate: string, minimumAge: number) =>
  ageOn(dates().wallClock().date, birthDate) >= minimumAge;

/** Only the last one is kept, and only in memory. */
let scannedDocument: { orderId: string; birthDate: string } | undefined;

export function rememberScannedBirthDate(orderId: string, birthDate: string) {
  scannedDocument = { orderId, birthDate };
}

/** The offline buffer takes no age check, so for its orders one is asked for but only remembered here. */
const clearedOffline = new Map<string, number>();

export async function clearAge(
  { orderId, order, offline }: Sale,
  question: AgeQuestion,
  onQuestion?: () => void,
): Promise<boolean> {
  const { minimumAge } = question;
  if (!orderId) return false;
  if (minimumAge <= (order?.ageVerifiedMin ?? clearedOffline.get(orderId) ?? 0)) return true;

  const byDocument = scannedDocument?.orderId === orderId && clears(scannedDocument.birthDate, minimumAge);
  if (!byDocument) onQuestion?.();
  const method = byDocument
    ? "id_document"
    : await ask<Method>((answer) => <AgeDialog {...question} recorded={!offline} answer={answer} />);
  if (!method) return false;

  if (offline) clearedOffline.set(orderId, minimumAge);
  else if (!(await submitOnOrder("order.verify_age", { orderId, minimumAge, method }))) return false;

  if (byDocument) toast.success(t("tessaron.age.cleared_by_scan", { age: minimumAge }));
  return true;
}

function AgeDialog({
  minimumAge: age,
  what,
  details,
  recorded,
  answer,
}: AgeQuestion & { recorded: boolean; answer(method?: Method): void }) {
  const t = useT("tessaron.age");
  const [problem, setProblem] = useState<string>();

  function judgeDocument(birthDate: string | undefined) {
    if (!birthDate) setProblem(t("no_birth_date"));
    else if (!clears(birthDate, age)) setProblem(t("too_young", { age }));
    else answer("id_document");
  }

  return (
    <Modal
      title={t("title", { age })}
      description={t("question", { item: what, age })}
      showCloseButton={false}
      onInteractOutside={(event) => event.preventDefault()}
      onClose={() => answer()}
    >
      {details}
      <Slot of={slots.identityScanner} onScanned={judgeDocument} />
      {problem && <Banner tone="danger">{problem}</Banner>}
      <div className="flex flex-col gap-2">
        {METHODS.map(({ method, icon }) => (
          <Tile key={method} className="items-center p-2 font-semibold" onClick={() => answer(method)}>
            <IconBadge icon={icon} tone="ok" />
            {t(method)}
          </Tile>
        ))}
        <Button variant="destructive" size="lg" onClick={() => answer()}>
          {t("refuse")}
        </Button>
      </div>
      {recorded && <p className="text-center text-caption text-fg-muted">{t("recorded")}</p>}
    </Modal>
  );
}
