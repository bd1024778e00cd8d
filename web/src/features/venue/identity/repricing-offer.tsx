import { useLocalized } from "@/domain/catalog/languages";
import { readOwnCatalog } from "@/domain/catalog/own";
import type { CatalogDocument } from "@/domain/catalog/types";
import { useMoney } from "@/domain/money";
import { priceLists, savePriceLists } from "@/domain/pricing/price-lists";
import { getSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { saveAndPublishCatalog } from "@/services/backoffice/publish";
import { ask, Button, Detail, Details, Modal } from "@/ui";
import {
  keepingNet,
  type RateMove,
  rateMoves,
  repricedCatalog,
  repricedLists,
  type VatRates,
} from "./vat-rates";

const EXAMPLES = 3;

function RepricingDialog({ moves, onAnswer }: { moves: RateMove[]; onAnswer(reprice: boolean): void }) {
  const t = useT("tessaron.identity.reprice");
  const money = useMoney();
  const localized = useLocalized();
  const counts = new Map<string, number>();
  for (const { fromBp, toBp } of moves) {
    const pair = `${fromBp / 100} ${toBp / 100}`;
    counts.set(pair, (counts.get(pair) ?? 0) + 1);
  }

  const footer = (
    <>
      <Button variant="outline" onClick={() => onAnswer(false)}>
        {t("keep")}
      </Button>
      <Button onClick={() => onAnswer(true)}>{t("reprice")}</Button>
    </>
  );
  return (
    <Modal
      size="lg"
      title={t("title")}
      description={t("body")}
      footer={footer}
      onClose={() => onAnswer(false)}
    >
      <ul className="font-semibold">
        {[...counts].map(([pair, count]) => {
          const [from, to] = pair.split(" ");
          return <li key={pair}>{t("moves", { count, from, to })}</li>;
        })}
      </ul>
      <Details>
        {moves.slice(0, EXAMPLES).map((move) => (
          <Detail key={move.item.id} label={localized(move.item.name)}>
            {money(move.item.priceMinor)} → {money(keepingNet(move.item.priceMinor, move))}
          </Detail>
        ))}
      </Details>
    </Modal>
  );
}

async function reprice(catalog: CatalogDocument, moves: RateMove[]) {
  await saveAndPublishCatalog(repricedCatalog(catalog, moves));
  const { lists } = getSetting(priceLists);
  if (lists.length > 0) await savePriceLists(repricedLists(lists, moves));
}

/** Asks whether prices should follow a change of the rates, when any item is touched by it. */
export async function offerRepricing(before: VatRates, after: VatRates): Promise<void> {
  const catalog = readOwnCatalog();
  const moves = catalog ? rateMoves(catalog, before, after) : [];
  if (!catalog || moves.length === 0) return;
  if (await ask<boolean>((answer) => <RepricingDialog moves={moves} onAnswer={answer} />))
    await reprice(catalog, moves);
}
