// A feature that exists to try the frame: gated screens, launchers, and things that break on request.

import { Bomb, ChefHat, House, Monitor, Package, Wallet } from "lucide-react";
import { create } from "zustand";
import { useLocalized } from "@/domain/catalog/languages";
import { useCatalog } from "@/domain/catalog/published";
import type { Feature } from "@/domain/feature";
import { useMoney } from "@/domain/money";
import { usePicture } from "@/domain/pictures";
import { RegisterStatus } from "@/parts/register";
import { Button, Page, PageHeader } from "@/ui";

const useServicesBroken = create(() => false);

function Home() {
  const breakServices = <Button onClick={() => useServicesBroken.setState(true)}>Break services</Button>;
  return (
    <Page>
      <PageHeader title="Probe" description={useMoney()(123450)} actions={breakServices} />
    </Page>
  );
}

function Shelves() {
  const item = useCatalog().data?.find("house", "vinho-verde")?.item;
  const picture = usePicture(item?.imageUrl);
  return (
    <PageHeader
      title="Shelves"
      description={useLocalized()(item?.name)}
      badge={picture && <img src={picture} alt="Bottle" />}
    />
  );
}

function BrokenScreen(): never {
  throw { code: 7 };
}

function FragileService() {
  if (useServicesBroken()) throw new Error("the service fell over");
  return null;
}

export const feature: Feature = {
  screens: [
    { path: "/probe", component: Home, navigation: { labelKey: "Probe", icon: House, order: 1 } },
    { path: "/broken", component: BrokenScreen, navigation: { labelKey: "Broken", icon: Bomb, order: 2 } },
    {
      path: "/drawer",
      component: Home,
      navigation: { labelKey: "Drawer", icon: Wallet, order: 3, status: RegisterStatus },
    },
    {
      path: "/shelves",
      component: Shelves,
      gate: { module: "inventory", permission: "inventory.write" },
      navigation: { labelKey: "Shelves", icon: Package, order: 4, useAttention: () => 2 },
    },
  ],
  launchers: [
    { window: "kiosk-preview", labelKey: "First window", icon: ChefHat, order: 1 },
    { window: "display-cameras", labelKey: "Second window", icon: Monitor, order: 2 },
  ],
  background: [
    { name: "fiscal", runs: "device", component: FragileService },
    { name: "calls", runs: "frame", component: FragileService },
  ],
};
