import { Cloud } from "lucide-react";
import { type ComponentProps, useState } from "react";
import { usePicture } from "@/domain/pictures";
import { useT } from "@/i18n";
import { Button, Section, Tile } from "@/ui";
import { type GalleryAsset, sizeText } from "./listing";
import type { GallerySection } from "./uses";

/** Each tile reads a thumbnail, so a catalog of thousands is shown a page at a time. */
const PAGE_SIZE = 60;

export const TILE_GRID = "grid grid-cols-[repeat(auto-fill,minmax(7.5rem,1fr))] gap-2";

/** Light and dark art both show on it, and so does what is transparent. */
export const CHEQUERED =
  "bg-[repeating-conic-gradient(currentColor_0_25%,transparent_0_50%)] bg-size-[1rem_1rem] bg-fg/22 text-fg/4";

export function CloudGlyph() {
  const t = useT("tessaron.gallery");
  return <Cloud role="img" aria-label={t("from_backoffice")} className="inline text-fg-muted" />;
}

interface PictureTileProps extends ComponentProps<typeof Tile> {
  source: string | undefined;
  caption: string;
}

export function PictureTile({ source, caption, children, ...tile }: PictureTileProps) {
  return (
    <Tile className="flex-col gap-0 overflow-hidden p-0" {...tile}>
      <span className={`block aspect-4/3 w-full overflow-hidden p-2 ${CHEQUERED}`}>
        {source && <img src={source} alt="" className="size-full object-contain" />}
      </span>
      <span className="flex w-full items-center gap-1.5 px-2.5 py-2 text-caption">
        {children}
        <span title={caption} className="line-clamp-3 wrap-anywhere">
          {caption}
        </span>
      </span>
    </Tile>
  );
}

function AssetTile({ asset, onPress }: { asset: GalleryAsset; onPress(): void }) {
  return (
    <PictureTile
      source={usePicture(asset.url)}
      caption={asset.usedBy[0] ?? sizeText(asset.bytes)}
      onClick={onPress}
    >
      {asset.origin === "cloud" && <CloudGlyph />}
    </PictureTile>
  );
}

interface AssetSectionProps {
  section: GallerySection;
  /** Those of every section. */
  assets: GalleryAsset[];
  onPress(asset: GalleryAsset): void;
}

/** Draws nothing for a section without pictures. */
export function AssetSection({ section, assets, onPress }: AssetSectionProps) {
  const t = useT("tessaron.gallery");
  const [shown, setShown] = useState(PAGE_SIZE);
  const own = assets.filter((asset) => asset.section === section);
  if (own.length === 0) return null;

  return (
    <Section title={t(`section_${section}`)} description={t(`section_${section}_hint`)}>
      <div className={TILE_GRID}>
        {own.slice(0, shown).map((asset) => (
          <AssetTile key={asset.url} asset={asset} onPress={() => onPress(asset)} />
        ))}
      </div>
      {own.length > shown && (
        <Button variant="ghost" onClick={() => setShown(shown + PAGE_SIZE)}>
          {t("show_more", { count: own.length - shown })}
        </Button>
      )}
    </Section>
  );
}
