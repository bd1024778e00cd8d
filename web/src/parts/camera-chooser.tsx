// Ticks the cameras that this device shows, grouped by area: the Cameras screen's chooser and the camera
// wall's alike.

import { useState } from "react";
import { withMember } from "@/base/sets";
import { groupByArea, selectionOf, tickedBy, type WallSelection } from "@/domain/cameras/selection";
import { type CameraEntry, cameraName } from "@/domain/cameras/settings";
import { useT } from "@/i18n";
import { Checkbox, Modal, Section } from "@/ui";

interface CameraChooserProps {
  registry: readonly CameraEntry[];
  selection: WallSelection;
  onChoose(selection: WallSelection): void;
  onClose(): void;
}

export function CameraChooser({ registry, selection, onChoose, onClose }: CameraChooserProps) {
  const t = useT("tessaron.cameras");
  const [ticked, setTicked] = useState(() => tickedBy(registry, selection));
  const tick = (id: string, on: boolean) => setTicked((last) => withMember(last, id, on));
  return (
    <Modal
      title={t("choose")}
      onClose={onClose}
      act={{
        label: t("showChosen", { count: ticked.size }),
        ready: ticked.size > 0,
        run: async () => {
          onChoose(selectionOf(registry, ticked));
          onClose();
        },
      }}
    >
      <div className="flex flex-col gap-5">
        {groupByArea(registry).map(({ area, cameras }) => (
          <Section key={area || "unfiled"} title={area || t("unfiled")}>
            <div className="flex flex-col gap-1">
              {cameras.map((camera) => (
                <Checkbox
                  key={camera.id}
                  label={cameraName(camera)}
                  checked={ticked.has(camera.id)}
                  onChange={(on) => tick(camera.id, on)}
                />
              ))}
            </div>
          </Section>
        ))}
      </div>
    </Modal>
  );
}
