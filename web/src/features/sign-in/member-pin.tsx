import { useState } from "react";
import { failureText, rejectionDetail, rejectionOf } from "@/domain/failures";
import { login, pinProof, verifyPin } from "@/domain/session";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type StaffView } from "@/native/bindings.gen";
import { logger } from "@/native/log";
import { reload } from "@/native/query";
import { PIN_MAX_DIGITS, PIN_MIN_DIGITS, toast } from "@/ui";
import { PinPrompt } from "./pin-prompt";

interface MemberPinProps {
  member: StaffView;
  onBack: () => void;
}

export function EnterPin({ member, onBack }: MemberPinProps) {
  const t = useT();

  async function verify(pin: string) {
    try {
      const verdict = await verifyPin(member.id, pin);
      if (verdict === "wrong_pin") return t("tessaron.login.wrong_pin");
      if (verdict === "nothing_granted") return t("tessaron.login.no_permissions");
      await login(member);
    } catch (error) {
      // Said under the PIN pad, as a wrong PIN is: a wait after too many, most of all.
      const rejection = rejectionOf(error);
      return (rejection ? rejectionDetail(rejection) : failureText(error)) || t("tessaron.login.pin_refused");
    }
  }

  return (
    <PinPrompt
      person={member}
      title={t("tessaron.login.pin_for", { name: member.name })}
      confirmLabel={t("tessaron.login.sign_in")}
      onSubmit={verify}
      leaveLabel={t("common.back")}
      onLeave={onBack}
    />
  );
}

/** Someone without a PIN chooses one, typing it twice. */
export function ChoosePin({ member, onBack }: MemberPinProps) {
  const t = useT();
  const [firstEntry, setFirstEntry] = useState<string>();
  const repeating = firstEntry !== undefined;

  async function take(pin: string) {
    setFirstEntry(repeating ? undefined : pin);
    if (!repeating) return undefined;
    if (pin !== firstEntry) return t("tessaron.login.pins_mismatch");

    try {
      await unwrap(commands.setStaffPin({ staffId: member.id, pinHash: await pinProof(pin) }));
    } catch (error) {
      logger.warn("PIN not set", error);
      return t("tessaron.login.set_pin_failed");
    }
    toast.success(t("tessaron.login.pin_set_for", { name: member.name }));
    await Promise.all([login({ ...member, hasPin: true }), reload(staffQuery.key)]);
  }

  return (
    <PinPrompt
      person={member}
      title={
        repeating ? t("tessaron.login.repeat_pin") : t("tessaron.login.set_pin_for", { name: member.name })
      }
      hint={t("tessaron.login.pin_length", { min: PIN_MIN_DIGITS, max: PIN_MAX_DIGITS })}
      confirmLabel={repeating ? t("tessaron.login.set_pin") : t("common.continue")}
      onSubmit={take}
      leaveLabel={t("common.back")}
      onLeave={onBack}
    />
  );
}
