// Finds goods by their barcode through the phone's camera, for counting and receiving. Typing the code works
// as well, with or without a camera.

import { CameraOff, RotateCcw, ScanBarcode } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { stockQuery } from "@/domain/stock";
import { resolveStockScan } from "@/domain/stock-scan";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Banner, Button, Field, IconButton, Input, Sheet, Spinner } from "@/ui";
import { type CameraState, useCameraCodes } from "./camera";
import { type Miss, outcomeOf, type ScannedStock, type ScanOutcome } from "./scan-outcome";

type Purpose = "count" | "delivery";

interface StockScannerProps {
  purpose: Purpose;
  stockUnitIds: string[];
  onFound(found: ScannedStock): void;
}

export function StockScanner(props: StockScannerProps) {
  const t = useT("tessaron.stock_scanner");
  const [open, setOpen] = useState(false);
  return (
    <>
      <IconButton icon={ScanBarcode} variant="outline" label={t("open")} onClick={() => setOpen(true)} />
      {open && (
        <ScanSheet
          {...props}
          onFound={(found) => {
            setOpen(false);
            props.onFound(found);
          }}
          onClose={() => setOpen(false)}
        />
      )}
    </>
  );
}

/** A code that did not lead anywhere is told once, not again for every frame that still shows it. */
const SAME_MISS_QUIET_MS = 3000;

function missText(t: (key: string) => string, purpose: Purpose, miss: Miss) {
  return t(miss === "untracked" || miss === "elsewhere" ? `missed.${miss}_${purpose}` : `missed.${miss}`);
}

function ScanSheet({ purpose, stockUnitIds, onFound, onClose }: StockScannerProps & { onClose(): void }) {
  const t = useT("tessaron.stock_scanner");
  const units = useNative(stockQuery).data;
  const [looking, setLooking] = useState<"camera" | "typed">();
  const [cameraMiss, setCameraMiss] = useState<Miss>();
  const [typed, setTyped] = useState("");
  const [typedMiss, setTypedMiss] = useState<Miss | "empty">();
  const lastMiss = useRef({ code: "", at: 0 });
  // One look-up at a time, even between a scan and the drawing that shows it.
  const busy = useRef(false);

  async function look(code: string, from: "camera" | "typed") {
    if (busy.current) return;
    busy.current = true;
    setLooking(from);
    let outcome: ScanOutcome;
    try {
      outcome = outcomeOf(await resolveStockScan(code, units ?? (await stockQuery.read())), stockUnitIds);
    } catch {
      outcome = { missed: "failed" };
    }
    busy.current = false;
    setLooking(undefined);
    if ("found" in outcome) {
      navigator.vibrate?.(40);
      return onFound(outcome.found);
    }
    lastMiss.current = { code, at: Date.now() };
    if (from === "camera") setCameraMiss(outcome.missed);
    else setTypedMiss(outcome.missed);
  }

  const camera = useCameraCodes((code) => {
    const { code: missed, at } = lastMiss.current;
    if (code === missed && Date.now() - at < SAME_MISS_QUIET_MS) return;
    void look(code, "camera");
  }, looking !== undefined);

  // Without a picture the code is typed, so the box is ready for it.
  const typedBox = useRef<HTMLInputElement>(null);
  const unavailable = camera.state.kind === "unavailable";
  useEffect(() => {
    if (unavailable) typedBox.current?.focus();
  }, [unavailable]);

  return (
    <Sheet
      side="bottom"
      title={t(`title_${purpose}`)}
      onClose={onClose}
      onSubmit={() => (typed.trim() ? look(typed, "typed") : setTypedMiss("empty"))}
    >
      <Viewfinder state={camera.state} video={camera.video} onRetry={camera.retry} />
      <CameraStatus state={camera.state} looking={looking === "camera"} miss={cameraMiss} purpose={purpose} />
      <Field
        label={t("typed_label")}
        error={typedMiss && (typedMiss === "empty" ? t("no_code") : missText(t, purpose, typedMiss))}
      >
        <div className="flex gap-2">
          <Input
            ref={typedBox}
            className="flex-1"
            inputMode="text"
            enterKeyHint="search"
            value={typed}
            onValueChange={(value) => {
              setTyped(value);
              setTypedMiss(undefined);
            }}
          />
          <Button type="submit" variant="outline" busy={looking === "typed"}>
            {t("find")}
          </Button>
        </div>
      </Field>
    </Sheet>
  );
}

function Viewfinder({
  state,
  video,
  onRetry,
}: {
  state: CameraState;
  video: ReturnType<typeof useCameraCodes>["video"];
  onRetry(): void;
}) {
  const t = useT("tessaron.stock_scanner");
  if (state.kind === "unavailable") {
    const retry = state.trouble === "not_allowed" || state.trouble === "in_use";
    return (
      <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed px-5 py-6 text-center">
        <CameraOff className="size-8 text-fg-subtle" />
        <p className="font-bold text-body-lg">{t("no_picture")}</p>
        <p className="max-w-md text-balance text-fg-muted">
          {t(`trouble.${state.trouble}`)} {t("type_instead")}
        </p>
        {retry && (
          <Button variant="outline" icon={RotateCcw} onClick={onRetry}>
            {t("try_again")}
          </Button>
        )}
      </div>
    );
  }
  return (
    <div
      role="img"
      aria-label={t("camera")}
      className="relative aspect-[4/3] max-h-[45dvh] w-full shrink-0 overflow-hidden rounded-xl bg-black"
    >
      <video ref={video} muted playsInline className="absolute inset-0 size-full object-cover" />
      {/* Where to hold the code: wide enough for a bar code, tall enough for a square one. */}
      <div className="absolute inset-x-[12%] inset-y-[22%] rounded-lg border-2 border-white/85 shadow-[0_0_0_100vmax_rgb(0_0_0/0.35)]" />
      {state.kind === "starting" && (
        <div className="absolute inset-0 flex items-center justify-center gap-2 text-white">
          <Spinner />
          {t("starting")}
        </div>
      )}
    </div>
  );
}

function CameraStatus({
  state,
  looking,
  miss,
  purpose,
}: {
  state: CameraState;
  looking: boolean;
  miss: Miss | undefined;
  purpose: Purpose;
}) {
  const t = useT("tessaron.stock_scanner");
  if (state.kind !== "live") return null;
  if (miss && !looking) return <Banner tone="warn">{missText(t, purpose, miss)}</Banner>;
  return (
    <p aria-live="polite" className="flex items-center gap-2 text-fg-muted">
      {looking && <Spinner />}
      {t(looking ? "looking" : "aim")}
    </p>
  );
}
