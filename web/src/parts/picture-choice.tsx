import { ImagePlus, X } from "lucide-react";
import { useState } from "react";
import { useFilled } from "@/domain/offers";
import { slots } from "@/domain/slots";
import { useT } from "@/i18n";
import { Button, ButtonRow, IconButton } from "@/ui";
import { Slot } from "./slot";

interface PictureChoiceProps {
  url: string | null | undefined;
  onChange(url: string | undefined): void;
  label: string;
}

/** The buttons that choose a picture from the gallery and take it away again. */
export function PictureChoice({ url, onChange, label }: PictureChoiceProps) {
  const t = useT("common");
  const hasPicker = useFilled(slots.picturePicker);
  const [picking, setPicking] = useState(false);

  function pick(picked: string) {
    setPicking(false);
    onChange(picked);
  }

  return (
    // A name longer than the line, as in German on a phone, takes a second one rather than widen the form
    // that holds it past its card's edge.
    <ButtonRow className="empty:hidden">
      {hasPicker && (
        <Button variant="outline" icon={ImagePlus} onClick={() => setPicking(true)}>
          {label}
        </Button>
      )}
      {url && <IconButton icon={X} label={t("remove")} onClick={() => onChange(undefined)} />}
      {picking && <Slot of={slots.picturePicker} onPick={pick} onClose={() => setPicking(false)} />}
    </ButtonRow>
  );
}
