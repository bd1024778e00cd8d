import { ChefHat, Hand, Monitor, TabletSmartphone } from "lucide-react";
import { useState } from "react";
import { isFilledAtAll } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands, type DeviceProfile, type DeviceRole } from "@/native/bindings.gen";
import { Field, Mark, RadioCards } from "@/ui";
import { FindMaster } from "./find-master";
import type { FoundMaster } from "./master-address";
import { PairingForm } from "./pairing-form";

const ROLE_ICONS = {
  terminal: TabletSmartphone,
  kds: ChefHat,
  display: Monitor,
  kiosk: Hand,
} satisfies Partial<Record<DeviceRole, unknown>>;

/** The roles that this build has the screens of. A device paired in another would show an empty window. */
function offeredRoles(): (keyof typeof ROLE_ICONS)[] {
  const screens = {
    terminal: true,
    kds: isFilledAtAll(slots.kitchenScreen),
    display: isFilledAtAll(slots.display),
    kiosk: isFilledAtAll(slots.kiosk),
  };
  return (Object.keys(ROLE_ICONS) as (keyof typeof ROLE_ICONS)[]).filter((role) => screens[role]);
}

interface JoinFlowProps {
  /** A phone can only be a waiter's terminal, so it is not asked. */
  phone: boolean;
  onDone(profile: DeviceProfile): void;
  onCancel?(): void;
}

/** Pairs a device that is not set up with its venue's master. */
export function JoinFlow({ phone, onDone, onCancel }: JoinFlowProps) {
  const t = useT("tessaron.connection");
  const [master, setMaster] = useState<FoundMaster>();
  const [role, setRole] = useState<keyof typeof ROLE_ICONS>("terminal");
  const step = master ? "pair" : "find";

  const roles = offeredRoles().map((value) => ({
    value,
    icon: ROLE_ICONS[value],
    label: t(`role.${value}`),
    hint: t(`role.${value}_hint`),
  }));

  return (
    <main className="flex h-full overflow-y-auto p-5 narrow:p-4">
      <div className="m-auto flex w-full max-w-2xl flex-col gap-5">
        <header className="flex items-center gap-4">
          <Mark className="size-14 shrink-0 narrow:hidden" />
          <div>
            <h1 className="font-bold text-title">{t(`${step}_title`)}</h1>
            <p className="text-fg-muted">{t(`${step}_hint`)}</p>
          </div>
        </header>

        {master ? (
          <PairingForm
            master={master}
            label={t("join")}
            onPair={(code, name) =>
              unwrap(commands.setupReplica({ masterUrl: master.url, code, deviceName: name, role })).then(
                onDone,
              )
            }
            onBack={() => setMaster(undefined)}
          >
            {!phone && roles.length > 1 && (
              <Field label={t("role_question")}>
                <RadioCards className="sm:grid-cols-2" options={roles} value={role} onChange={setRole} />
              </Field>
            )}
          </PairingForm>
        ) : (
          <FindMaster onFound={setMaster} onBack={onCancel} />
        )}
      </div>
    </main>
  );
}
