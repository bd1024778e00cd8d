import { Suspense, useState } from "react";
import { declared } from "@/domain/feature";
import { showOrder } from "@/domain/orders/till";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { useBackAction } from "@/native/host";
import { Slot } from "@/parts/slot";
import { LoadingState, Page, PageBody, PageHeader } from "@/ui";
import { useSale } from "../use-sale";
import { type Errand, PhoneFloor } from "./floor";
import { PhoneOrder } from "./order";
import { Receiving } from "./receiving";
import { StockCount } from "./stock-count";

const ERRANDS = { count: StockCount, receive: Receiving, device: DevicePage };

/** The till of a waiter's phone: it takes orders at the table, and leaves money to the terminal. */
export function Phone() {
  const sale = useSale();
  const [errand, setErrand] = useState<Errand>();

  function backToFloor() {
    setErrand(undefined);
    showOrder(undefined);
  }
  useBackAction(backToFloor);

  if (sale.orderId) return <PhoneOrder key={sale.orderId} sale={sale} onBack={backToFloor} />;
  if (!errand) return <PhoneFloor onErrand={setErrand} />;
  const View = ERRANDS[errand];
  return <View onBack={backToFloor} />;
}

function DevicePage({ onBack }: { onBack(): void }) {
  const t = useT("tessaron.waiter");
  const Preferences = declared("settingsPages").find(({ id }) => id === "device")?.component;
  return (
    <Page>
      <PageHeader title={t("device")} onBack={onBack} />
      <PageBody>
        <div className="flex flex-col gap-1 empty:hidden">
          <Slot of={slots.frameActions} />
        </div>
        <Suspense fallback={<LoadingState />}>{Preferences && <Preferences />}</Suspense>
      </PageBody>
    </Page>
  );
}
