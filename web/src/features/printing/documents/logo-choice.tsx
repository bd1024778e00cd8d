import { ImagePlus, X } from "lucide-react";
import { useState } from "react";
import { asText, type Fields } from "@/domain/json-readers";
import { useFilled } from "@/domain/offers";
import { usePicture } from "@/domain/pictures";
import { usePageAccess } from "@/domain/settings-page";
import { slots } from "@/domain/slots";
import type { Brand } from "@/domain/venue/brands";
import { useT } from "@/i18n";
import { Slot } from "@/parts/slot";
import { Button, IconButton } from "@/ui";
import { withLogo } from "../documents-page-settings";

/** The current logo, small, with the buttons that choose, replace and remove it. */
export function LogoChoice({
  fields,
  brands,
  onChange,
}: {
  fields: Fields;
  brands: readonly Brand[];
  onChange(fields: Fields): void;
}) {
  const t = useT("tessaron.documents");
  const { viewOnly } = usePageAccess();
  const logo = asText(fields.logo);
  const shown = usePicture(logo, "full");
  const hasPicker = useFilled(slots.picturePicker);
  const [picking, setPicking] = useState(false);
  return (
    <div className="flex items-center gap-2">
      {shown && <img src={shown} alt="" className="max-h-12 max-w-40 object-contain" />}
      {hasPicker && (
        <Button variant="outline" icon={ImagePlus} disabled={viewOnly} onClick={() => setPicking(true)}>
          {logo ? t("logo_replace") : t("logo_choose")}
        </Button>
      )}
      {logo && (
        <IconButton
          icon={X}
          label={t("logo_remove")}
          disabled={viewOnly}
          onClick={() => onChange(withLogo(fields, undefined, brands))}
        />
      )}
      {picking && (
        <Slot
          of={slots.picturePicker}
          onPick={(image: string) => {
            setPicking(false);
            onChange(withLogo(fields, image, brands));
          }}
          onClose={() => setPicking(false)}
        />
      )}
    </div>
  );
}
