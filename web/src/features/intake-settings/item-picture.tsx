import { createContext, use } from "react";
import type { Catalog } from "@/domain/catalog/published";
import type { BoardOrderItem } from "@/domain/external-order/board-order";
import { usePicture } from "@/domain/pictures";
import type { ExternalOrderView } from "@/native/bindings.gen";

/**
 * A line's picture from this terminal's catalog: the catalog item that the terminal's own order line is matched
 * to, in its brand (else the order's). A line that no catalog item stands for has none.
 */
export function pictureOf(
  row: ExternalOrderView | undefined,
  catalog: Catalog | undefined,
  externalId: string,
) {
  const line = row?.items.find((each) => each.externalId === externalId);
  const itemId = line?.catalogItemId;
  if (!row || !line || !itemId || itemId.startsWith("ext:")) return undefined;
  return catalog?.find(line.brand ?? row.brand, itemId)?.item.imageUrl;
}

/** The terminal's own order and catalog that the pictures of an open bridge order come from. */
export const PictureSource = createContext<{ row?: ExternalOrderView; catalog?: Catalog }>({});

/** The picture of a line of a bridge order, or its first letter. */
export function ItemPicture({ item }: { item: BoardOrderItem }) {
  const { row, catalog } = use(PictureSource);
  const src = usePicture(pictureOf(row, catalog, item.externalId));
  if (src) return <img src={src} alt="" className="size-10 shrink-0 rounded-md object-cover" />;
  return (
    <span aria-hidden className="grid size-10 shrink-0 place-items-center rounded-md bg-fg/7 font-bold">
      {item.name.charAt(0).toUpperCase()}
    </span>
  );
}
