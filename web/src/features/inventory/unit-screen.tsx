import { ArrowLeft, Boxes, Lock, Package, SearchX } from "lucide-react";
import { useState } from "react";
import { useNavigate, useParams } from "react-router";
import { useCatalog } from "@/domain/catalog/published";
import { useDates } from "@/domain/dates";
import { useModule } from "@/domain/modules";
import { INVENTORY_PATH } from "@/domain/paths";
import { useCan } from "@/domain/session";
import { submitWithApproval } from "@/domain/submit";
import { useT } from "@/i18n";
import type { StockUnitView } from "@/native/bindings.gen";
import { StockLots, StockNumbers } from "@/parts/stock-figures";
import {
  Badge,
  Banner,
  Button,
  EmptyState,
  ErrorState,
  LoadingState,
  Page,
  PageBody,
  PageHeader,
  toast,
  useSingleFlight,
} from "@/ui";
import { useBrandName, useNamedUnits } from "./named";
import type { NamedUnit } from "./shelf";
import { recipesTaking, sellersOf } from "./sold-as";
import { CorrectDialog } from "./unit-correct";
import { type UnitData, useUnitData } from "./unit-data";
import { Ledger, LevelChart } from "./unit-ledger";
import { Recipe } from "./unit-recipe";
import { CostCard, DetailsCard, FactsCard, ReservedCard, SoldAsCard } from "./unit-sections";

export function StockUnitScreen() {
  const t = useT("tessaron.inventory");
  const mayRead = useCan("inventory.read");
  const isOn = useModule("inventory");
  const { unitId = "" } = useParams();
  if (!mayRead) return <EmptyState icon={Lock} title={t("no_access")} />;
  if (!isOn) return <EmptyState icon={Boxes} title={t("module_off")} />;
  return <UnitPage stockUnitId={unitId} />;
}

function UnitPage({ stockUnitId }: { stockUnitId: string }) {
  const t = useT("tessaron.inventory");
  const navigate = useNavigate();
  const data = useUnitData(stockUnitId);
  const named = useNamedUnits(data.units);
  const row = named?.find(({ unit }) => unit.id === stockUnitId);

  if (!named && data.unitsFailed) return <ErrorState title={t("load_failed")} onRetry={data.retry} />;
  if (!named) return <LoadingState />;
  if (!row)
    return (
      <EmptyState
        icon={SearchX}
        title={t("unit_missing")}
        action={
          <Button variant="outline" icon={ArrowLeft} onClick={() => navigate(INVENTORY_PATH)}>
            {t("back_to_shelf")}
          </Button>
        }
      />
    );
  return <UnitView key={stockUnitId} unit={row.unit} name={row.name} data={data} names={named} />;
}

function UnitView({
  unit,
  name,
  data,
  names,
}: {
  unit: StockUnitView;
  name: string;
  data: UnitData;
  names: NamedUnit[];
}) {
  const t = useT("tessaron.inventory");
  const navigate = useNavigate();
  const dates = useDates();
  const mayWrite = useCan("inventory.write");
  const catalog = useCatalog().data;
  const [correcting, setCorrecting] = useState(false);
  const { run, running } = useSingleFlight();
  const live = unit.archivedAt === null;
  const sellers = sellersOf(catalog, unit.id);
  const takers = recipesTaking(data.units ?? [], unit.id);
  const inProducts = new Set(
    sellers.filter(({ as }) => as !== "itself").map(({ entry }) => `${entry.brand}:${entry.item.id}`),
  ).size;
  const brand = useBrandName(unit.brand);
  const nameOf = (id: string) => names.find(({ unit: each }) => each.id === id)?.name ?? id;

  const retrack = () =>
    run("retrack", async () => {
      if (await submitWithApproval("inventory.retrack", { stockUnitId: unit.id }))
        toast.success(t("tracked_again", { name }));
    });

  return (
    <Page>
      <PageHeader
        title={name}
        onBack={() => navigate(INVENTORY_PATH)}
        badge={
          <span className="flex flex-wrap gap-1.5">
            {unit.catalogItemId && <Badge icon={Package}>{t("product_mark")}</Badge>}
            {inProducts > 0 && <Badge>{t("in_products", { count: inProducts })}</Badge>}
            {brand && <Badge tone="info">{brand}</Badge>}
          </span>
        }
        actions={
          mayWrite &&
          live && (
            <Button variant="outline" onClick={() => setCorrecting(true)}>
              {t("correct")}
            </Button>
          )
        }
      />
      <PageBody width="wide" className="gap-5">
        {!live && unit.archivedAt && (
          <Banner
            tone="warn"
            title={t("archived_banner", { date: dates.date(unit.archivedAt) })}
            action={
              mayWrite && (
                <Button busy={running === "retrack"} onClick={retrack}>
                  {t("track_again")}
                </Button>
              )
            }
          />
        )}
        <div className="grid gap-5 @container lg:grid-cols-2">
          <div className="flex flex-col gap-5">
            <StockNumbers unit={unit} />
            <FactsCard unit={unit} data={data} />
            <CostCard unit={unit} />
            <ReservedCard unit={unit} reservations={data.reservations} />
          </div>
          <div className="flex flex-col gap-5">
            <Recipe unit={unit} name={name} units={data.units ?? []} nameOf={nameOf} />
            <DetailsCard unit={unit} />
            <SoldAsCard unit={unit} sellers={sellers} takers={takers} nameOf={nameOf} />
            <StockLots unit={unit} movements={data.movements} />
          </div>
        </div>
        {unit.mode !== "expanded" && <LevelChart unit={unit} movements={data.movements} sales={data.sales} />}
        <Ledger unit={unit} movements={data.movements} sales={data.sales} nameOf={nameOf} />
      </PageBody>
      {correcting && <CorrectDialog unit={unit} name={name} onClose={() => setCorrecting(false)} />}
    </Page>
  );
}
