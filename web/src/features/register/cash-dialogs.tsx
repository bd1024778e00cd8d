// Opening the drawer for something other than a sale.

import { useState } from "react";
import { isTraining } from "@/domain/device";
import { useMoneyEntry } from "@/domain/money-entry";
import { services } from "@/domain/services";
import { submitWithApproval } from "@/domain/submit";
import { t, useT } from "@/i18n";
import { AmountPad } from "@/parts/amount-pad";
import { ReasonField } from "@/parts/orders/reason";
import { CommandDialog, TextCommandDialog, toast } from "@/ui";

export function CashMoveDialog({ kind, onClose }: { kind: "pay_in" | "drop"; onClose(): void }) {
  const t = useT("tessaron.register");
  const entry = useMoneyEntry();
  const [typed, setTyped] = useState("");
  const [reason, setReason] = useState("");
  const payload = { kind, amountMinor: entry.parse(typed) ?? 0, reason: reason.trim() };
  const act = t(`${kind}_action`);

  return (
    <CommandDialog
      size="lg"
      title={act}
      description={t(`${kind}_hint`)}
      confirmLabel={act}
      ready={payload.amountMinor > 0 && payload.reason !== ""}
      submit={() => submitWithApproval("cash.move", payload, act)}
      onClose={onClose}
    >
      <div className="grid gap-5 sm:grid-cols-2">
        <AmountPad label={t("amount")} value={typed} onChange={setTyped} />
        <ReasonField
          suggestions={kind === "drop" ? [t("tips_paid_out"), t("to_the_safe")] : [t("more_change")]}
          value={reason}
          onChange={setReason}
        />
      </div>
    </CommandDialog>
  );
}

async function kickDrawer() {
  if (isTraining()) toast.info(t("tessaron.training.drawer_shut"));
  else if (!(await services.kickDrawer.get()?.())) toast.info(t("tessaron.register.no_drawer"));
}

export function NoSaleDialog({ onClose }: { onClose(): void }) {
  const t = useT("tessaron.register");
  const act = t("no_sale_action");
  const suggestions = [t("no_sale_change"), t("no_sale_correction")];

  function openDrawer() {
    onClose();
    kickDrawer();
  }

  return (
    <TextCommandDialog
      title={act}
      description={t("no_sale_hint")}
      confirmLabel={act}
      field={(reason, setReason) => (
        <ReasonField suggestions={suggestions} value={reason} onChange={setReason} />
      )}
      submit={(reason) => submitWithApproval("cash.move", { kind: "no_sale", amountMinor: 0, reason }, act)}
      onDone={openDrawer}
      onClose={onClose}
    />
  );
}
