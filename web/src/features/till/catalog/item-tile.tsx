import { Info } from "lucide-react";
import { memo } from "react";
import type { CatalogEntry } from "@/domain/catalog/published";
import { type CatalogView, ordering } from "@/domain/orders/settings";
import { usePicture } from "@/domain/pictures";
import type { PriceList } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { AllergenMarks } from "@/parts/allergens";
import { ask, Badge, Button, cn, Tile } from "@/ui";
import { ItemDetails } from "./item-details";
import type { ShelfItem } from "./shelf";

interface FaceProps {
  entry: ShelfItem;
  price: string;
  unavailable: string | undefined;
}

interface ItemTileProps extends FaceProps {
  view: CatalogView;
  /** How many of it the order holds. */
  count: number;
  priceList: PriceList | undefined;
  onPick(entry: CatalogEntry): void;
}

const FACES = { cards: CardFace, compact: CompactFace, list: RowFace };

export const ItemTile = memo(function ItemTile({ view, count, priceList, onPick, ...face }: ItemTileProps) {
  const t = useT("tessaron.order");
  const { entry, unavailable } = face;
  const Face = FACES[view];
  return (
    <div className="relative flex min-w-0">
      <Tile
        className={cn(
          "flex-1 overflow-hidden p-0",
          count > 0 && "border-primary/60 hover:border-primary",
          unavailable && "opacity-60 shadow-none",
        )}
        onClick={() => onPick(entry)}
      >
        <Face {...face} />
      </Tile>
      {count > 0 && (
        <span className="-start-1.5 -top-1.5 pointer-events-none absolute grid h-5.5 min-w-5.5 animate-pop place-items-center rounded-pill bg-primary px-1.5 font-bold text-primary-contrast text-xs tabular-nums ring-2 ring-app-bg">
          {count}
        </span>
      )}
      <Button
        variant="ghost"
        size="icon"
        icon={Info}
        aria-label={t("details_of", { item: entry.name })}
        className={cn(
          "absolute end-0 rounded-xl text-caption text-fg-subtle",
          view === "list" ? "top-1.5" : "top-0",
        )}
        onClick={() => ask((close) => <ItemDetails entry={entry} priceList={priceList} onClose={close} />)}
      />
    </div>
  );
});

function CardFace(face: FaceProps) {
  return (
    <span className="flex h-22 min-w-0 flex-1 gap-3 p-2">
      {useSetting(ordering.showItemPhotos) && <Photo entry={face.entry} />}
      <NameOverPrice {...face} allergenLimit={4} />
    </span>
  );
}

function CompactFace(face: FaceProps) {
  return (
    <span className="flex h-22 min-w-0 flex-1 border-s-4 p-2" style={{ borderColor: face.entry.color }}>
      <NameOverPrice {...face} allergenLimit={2} />
    </span>
  );
}

function RowFace(face: FaceProps) {
  const { entry, price } = face;
  const showsCode = useSetting(ordering.showItemCode);
  return (
    <span
      className="flex h-14 min-w-0 flex-1 items-center gap-3 border-s-4 ps-3.5 pe-11"
      style={{ borderColor: entry.color }}
    >
      <span className="min-w-0 flex-1">
        <span className="block truncate font-semibold">{entry.name}</span>
        {showsCode && <span className="block truncate text-fg-muted text-xs">{entry.item.itemCode}</span>}
      </span>
      <Marks {...face} allergenLimit={2} />
      <span className="font-bold tabular-nums">{price}</span>
    </span>
  );
}

function NameOverPrice(props: FaceProps & { allergenLimit: number }) {
  return (
    <span className="flex min-w-0 flex-1 flex-col justify-between px-0.5 py-0.5">
      <span className="line-clamp-2 pe-7 font-semibold leading-tight">{props.entry.name}</span>
      <span className="flex items-center justify-between gap-1">
        <span className="font-bold tabular-nums">{props.price}</span>
        <Marks {...props} />
      </span>
    </span>
  );
}

/** What has to be known before it is sold. */
function Marks({ entry: { item }, unavailable, allergenLimit }: FaceProps & { allergenLimit: number }) {
  const t = useT("tessaron");
  const showsAllergens = useSetting(ordering.showAllergenChips);
  if (unavailable) return <Badge tone="danger">{t(`order.unavailable_${unavailable}`)}</Badge>;
  return (
    <span className="flex items-center gap-1">
      {showsAllergens && <AllergenMarks slugs={item.allergens} limit={allergenLimit} />}
      {item.minimumAge ? <Badge tone="warn">{t("age.badge", { age: item.minimumAge })}</Badge> : null}
    </span>
  );
}

/** An item without a photo shows its initials in its category's colour. */
function Photo({ entry: { item, name, color } }: { entry: ShelfItem }) {
  const source = usePicture(item.imageUrl);
  if (source) return <img src={source} alt="" className="aspect-square h-full rounded-lg object-cover" />;
  const initials = name.split(/\s+/, 2).map((word) => [...word][0]);
  return (
    <span
      aria-hidden
      className="grid aspect-square h-full place-items-center rounded-lg font-bold text-title uppercase"
      style={{
        background: `color-mix(in srgb, ${color} 15%, transparent)`,
        color: `color-mix(in srgb, ${color} 70%, var(--color-fg))`,
      }}
    >
      {initials.join("")}
    </span>
  );
}
