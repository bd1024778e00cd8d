import { fiscalPath } from "@/domain/fiscal";
import { devicesQuery } from "@/domain/network";
import { paymentTerminals, terminalDriver } from "@/domain/pricing/terminals";
import { useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Badge, Banner, Button } from "@/ui";
import type { KioskTabProps } from "./kiosk-page";
import { StateCard } from "./state-card";

/** Why paying at the kiosk is held: the first reason that holds. */
function useHeldReason(): string {
  const terminals = useSetting(paymentTerminals);
  const fiscal = useSetting(fiscalPath);
  const devices = useNative(devicesQuery).data ?? [];
  const kiosks = new Set(
    devices.filter(({ role, active }) => role === "kiosk" && active).map(({ id }) => id),
  );
  const pushing = terminals.some(
    ({ ownerDeviceId, driver }) => kiosks.has(ownerDeviceId) && terminalDriver(driver)?.pushesAmount,
  );
  if (!pushing) return "held_no_driver";
  if (fiscal !== "none") return "held_fiscal";
  return "held_version";
}

export function PaymentTab({ draft, patch }: KioskTabProps) {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const held = useHeldReason();
  return (
    <div className="flex flex-col gap-4">
      {draft.payment === "kiosk" && (
        <Banner tone="warn">
          <div className="flex flex-wrap items-center justify-between gap-2">
            <span>{t("payment_stored_kiosk")}</span>
            <Button size="sm" disabled={viewOnly} onClick={() => patch({ payment: "counter" })}>
              {t("payment_use_counter")}
            </Button>
          </div>
        </Banner>
      )}
      <StateCard title={t("payment_counter")} state={<Badge tone="ok">{t("payment_in_use")}</Badge>}>
        <p className="text-fg-muted">{t("payment_counter_hint")}</p>
      </StateCard>
      <StateCard title={t("payment_kiosk")} state={<Badge tone="neutral">{t("payment_held")}</Badge>}>
        <p className="text-fg-muted">{t(held)}</p>
      </StateCard>
    </div>
  );
}
