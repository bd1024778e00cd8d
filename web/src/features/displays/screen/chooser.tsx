import { ArrowLeft, Cctv, ListChecks, Monitor, MonitorSmartphone, Ticket } from "lucide-react";
import { useState } from "react";
import { loadSelection, storeSelection } from "@/domain/cameras/selection";
import { useCameraSettings } from "@/domain/cameras/settings";
import { showFailure } from "@/domain/failures";
import { useT } from "@/i18n";
import { unwrap } from "@/native/answer";
import { commands } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { CameraChooser } from "@/parts/camera-chooser";
import { DeviceResetButton } from "@/parts/device-reset";
import { Button, ErrorState, LoadingState, Mark, Tile } from "@/ui";
import { choose, type DisplayChoice } from "./choice";

const MIRRORED_ROLES = ["master", "terminal"];

/** Asks a display device what it is for. */
export function Chooser() {
  const t = useT("tessaron.display");
  const [step, setStep] = useState<"kind" | "terminal" | "cameras">("kind");
  const pick = (choice: DisplayChoice) => choose(choice).catch(showFailure);
  return (
    <div className="flex h-full flex-col items-center justify-center gap-8 overflow-y-auto bg-app-bg p-8">
      <Mark className="size-12" />
      {step === "kind" ? (
        <>
          <h1 className="text-balance text-center font-bold text-title">{t("choose_title")}</h1>
          <div className="grid w-full max-w-3xl grid-cols-3 gap-3 narrow:grid-cols-1">
            <KindTile icon={Ticket} label={t("kind_pickup")} onPress={() => pick({ kind: "pickup" })} />
            <KindTile icon={MonitorSmartphone} label={t("kind_order")} onPress={() => setStep("terminal")} />
            <KindTile icon={Cctv} label={t("kind_cameras")} onPress={() => setStep("cameras")} />
          </div>
        </>
      ) : step === "cameras" ? (
        <WallCameras onShow={() => pick({ kind: "cameras" })} onBack={() => setStep("kind")} />
      ) : (
        <Terminals
          onPick={(terminalId) => pick({ kind: "order", terminalId })}
          onBack={() => setStep("kind")}
        />
      )}
      <DeviceResetButton variant="ghost" />
    </div>
  );
}

function KindTile({ icon: Icon, label, onPress }: { icon: typeof Monitor; label: string; onPress(): void }) {
  return (
    <Tile
      className="flex min-h-36 flex-col items-center justify-center gap-3 p-6 text-center"
      onClick={onPress}
    >
      <Icon className="size-10 text-primary-fg" />
      <span className="font-bold text-body-lg">{label}</span>
    </Tile>
  );
}

function Terminals({ onPick, onBack }: { onPick(terminalId: string): void; onBack(): void }) {
  const t = useT("tessaron.display");
  const back = useT("common");
  const devices = useNative({
    key: ["pairedDevices"],
    read: () => unwrap(commands.listPairedDevices()),
    reloadOn: ["device."],
  });
  const terminals = (devices.data ?? []).filter((device) => MIRRORED_ROLES.includes(device.role));
  return (
    <>
      <h1 className="text-balance text-center font-bold text-title">{t("choose_terminal")}</h1>
      {devices.isPending && <LoadingState />}
      {devices.error && <ErrorState onRetry={() => devices.refetch()} />}
      {devices.data && terminals.length === 0 && <p className="text-fg-muted">{t("no_terminals")}</p>}
      <div className="grid w-full max-w-2xl grid-cols-2 gap-3 narrow:grid-cols-1">
        {terminals.map((device) => (
          <KindTile key={device.id} icon={Monitor} label={device.name} onPress={() => onPick(device.id)} />
        ))}
      </div>
      <Button variant="outline" icon={ArrowLeft} onClick={onBack}>
        {back("back")}
      </Button>
    </>
  );
}

/** Which cameras the wall shows: all of them unless some are chosen. */
function WallCameras({ onShow, onBack }: { onShow(): void; onBack(): void }) {
  const t = useT("tessaron.display");
  const cameras = useT("tessaron.cameras");
  const back = useT("common");
  const { registry } = useCameraSettings();
  const [choosing, setChoosing] = useState(false);
  return (
    <>
      <h1 className="text-balance text-center font-bold text-title">{t("choose_cameras")}</h1>
      <div className="flex flex-wrap justify-center gap-3">
        <Button
          variant="outline"
          size="lg"
          icon={ListChecks}
          disabled={registry.length === 0}
          onClick={() => setChoosing(true)}
        >
          {cameras("choose")}
        </Button>
        <Button size="lg" icon={Cctv} onClick={onShow}>
          {t("show_wall")}
        </Button>
      </div>
      {registry.length === 0 && <p className="text-fg-muted">{cameras("empty")}</p>}
      <Button variant="outline" icon={ArrowLeft} onClick={onBack}>
        {back("back")}
      </Button>
      {choosing && (
        <CameraChooser
          registry={registry}
          selection={loadSelection()}
          onChoose={(selection) => {
            storeSelection(selection);
            onShow();
          }}
          onClose={() => setChoosing(false)}
        />
      )}
    </>
  );
}
