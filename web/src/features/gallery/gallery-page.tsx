import { Images, Upload } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { useAttempt } from "@/domain/use-attempt";
import { useT } from "@/i18n";
import { EmptyState, ErrorState, FileButton, LoadingState } from "@/ui";
import { ImageDialog } from "./image-dialog";
import { sizeText, useBytesHeld, useGallery } from "./listing";
import { deletePicture, storeUpload } from "./storing";
import { AssetSection, CloudGlyph } from "./tiles";

const SECTIONS = ["menu", "documents", "payments", "staff", "library"] as const;

export function GalleryPage() {
  const t = useT("tessaron.gallery");
  const { data: assets, error, refetch } = useGallery();
  const bytesHeld = useBytesHeld();
  const { busy, attempt } = useAttempt();
  const [openUrl, setOpenUrl] = useState<string>();
  if (!assets)
    return error ? <ErrorState message={failureText(error)} onRetry={refetch} /> : <LoadingState />;

  const opened = assets.find(({ url }) => url === openUrl);
  const close = () => setOpenUrl(undefined);
  return (
    <>
      <div className="flex flex-wrap items-center gap-x-6 gap-y-3">
        <p className="flex-1 basis-64 text-fg-muted">
          {t("intro", { size: sizeText(bytesHeld) })} <CloudGlyph /> {t("intro_glyph")}
        </p>
        <FileButton
          accept="image/*"
          icon={Upload}
          busy={busy}
          onFile={(file) => attempt(() => storeUpload(file), t("store_failed"))}
        >
          {t("upload")}
        </FileButton>
      </div>
      {assets.length === 0 && <EmptyState icon={Images} title={t("empty")} />}
      {SECTIONS.map((section) => (
        <AssetSection
          key={section}
          section={section}
          assets={assets}
          onPress={({ url }) => setOpenUrl(url)}
        />
      ))}
      {opened && (
        <ImageDialog
          asset={opened}
          busy={busy}
          onDelete={() => attempt(() => deletePicture(opened.url).then(close), t("delete_failed"))}
          onClose={close}
        />
      )}
    </>
  );
}
