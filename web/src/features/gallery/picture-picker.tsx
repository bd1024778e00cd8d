import { Upload } from "lucide-react";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { FileButton, LoadingState, Modal, product, productAsset, Section } from "@/ui";
import { useGallery } from "./listing";
import { storeMark, storeUpload } from "./storing";
import { AssetSection, PictureTile, TILE_GRID } from "./tiles";

const SECTIONS = ["library", "documents", "payments", "menu", "staff"] as const;

const MARKS = (["mark", "icon", "wordmark", "wordmark-dark"] as const)
  .map((key) => ({ key, source: productAsset(key) ?? "" }))
  .filter(({ source }, index, all) => source && all.findIndex((mark) => mark.source === source) === index);

interface PicturePickerProps {
  title?: string;
  onPick(url: string): void;
  onClose(): void;
}

export function PicturePicker({ title, onPick, onClose }: PicturePickerProps) {
  const t = useT("tessaron.gallery");
  const { data: assets = [], isPending } = useGallery();
  const { busy, attempt } = useAttempt();

  function pick(url: string) {
    onPick(url);
    onClose();
  }

  return (
    <Modal
      size="xl"
      title={title ?? t("choose_image")}
      onClose={onClose}
      footer={
        <FileButton
          accept="image/*"
          icon={Upload}
          busy={busy}
          onFile={(file) => attempt(() => storeUpload(file).then(pick), t("store_failed"))}
        >
          {t("upload_new")}
        </FileButton>
      }
    >
      {isPending ? (
        <LoadingState />
      ) : (
        assets.length === 0 && <p className="text-fg-muted">{t("picker_empty")}</p>
      )}
      {SECTIONS.map((section) => (
        <AssetSection key={section} section={section} assets={assets} onPress={({ url }) => pick(url)} />
      ))}
      <Section title={t("bundled_marks")} description={t("bundled_marks_hint")}>
        <div className={TILE_GRID}>
          {MARKS.map(({ key, source }) => (
            <PictureTile
              key={key}
              source={source}
              caption={t(`bundled_${key}`, { product: product.name })}
              disabled={busy}
              onClick={() => attempt(() => storeMark(source).then(pick), t("import_failed"))}
            />
          ))}
        </div>
      </Section>
    </Modal>
  );
}
