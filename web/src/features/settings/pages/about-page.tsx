import { useIsMaster } from "@/domain/device";
import { slots } from "@/domain/slots";
import { appVersionQuery } from "@/domain/versions";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Slot } from "@/parts/slot";
import { Card, product, productAsset, skin } from "@/ui";
import { UsageCard } from "../usage/usage-card";

const BRIDGE_CONTRACT_VERSION = "0.79.0";

/** Always the product's own name and art, whatever skin it wears. */
export function AboutPage() {
  const t = useT("tessaron.about");
  const version = useNative(appVersionQuery).data;
  const isMaster = useIsMaster();

  return (
    <>
      <Card className="items-center gap-1 px-6 py-12 text-center">
        <img src={productAsset("mark")} alt="" className="size-20" />
        <img src={productAsset("wordmark")} alt="" className="my-6 h-7 dark:hidden" />
        <img src={productAsset("wordmark-dark")} alt="" className="my-6 not-dark:hidden h-7" />
        <p className="select-text font-bold text-body-lg">
          {product.name} {version && `v${version}`}
        </p>
        <div className="my-4 flex w-full justify-center">
          <Slot of={slots.aboutUpdate} />
        </div>
        <p className="text-caption text-fg-muted">
          {t("bridge_contract", { version: BRIDGE_CONTRACT_VERSION })}
        </p>
        {skin.id !== product.id && (
          <p className="text-caption text-fg-muted">
            {t("running_as", { name: skin.productName, skin: skin.id, product: product.name })}
          </p>
        )}
        <p className="mt-6 text-caption text-fg-subtle">
          {t("vendor", { year: new Date().getFullYear(), vendor: product.vendor })}
        </p>
      </Card>
      <Slot of={slots.aboutUpdateSettings} />
      {isMaster && <UsageCard />}
    </>
  );
}
