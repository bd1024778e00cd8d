import { Eye, Upload } from "lucide-react";
import { useState } from "react";
import { formatBytes } from "@/domain/byte-sizes";
import { useDates } from "@/domain/dates";
import {
  DEFAULT_KIOSK_SKIN,
  filmStore,
  type InstalledSkin,
  installedSkinList,
  installKioskSkin,
  KIOSK_SKIN_EXTENSION,
  parseWornHash,
  probeVideo,
  readKioskSkinPackage,
  refusalLine,
  removeKioskSkin,
  type SkinRefusal,
  type SkinWarning,
  servedSkin,
  warningLine,
  wearKioskSkin,
} from "@/domain/kiosk-skin";
import { useSignedInStaff } from "@/domain/session";
import { useSetting, useStoredText } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { useLanguage, useT } from "@/i18n";
import { toBase64 } from "@/native/base64";
import { useNative } from "@/native/query";
import { venueSettings } from "@/native/settings.gen";
import { checkPackageFloor } from "@/parts/kiosk-skin/floor-check";
import { Badge, Banner, Button, Card, ConfirmButton, FileButton, Progress, Section } from "@/ui";
import { openKioskPreview } from "../preview/open";

type Step = "reading" | "floor" | "storing";
type Outcome =
  | { kind: "refused"; refusals: SkinRefusal[] }
  | { kind: "installed"; name: string; warnings: SkinWarning[] }
  | { kind: "failed"; reason: string };

const STEPS: Step[] = ["reading", "floor", "storing"];

function Lines({
  lines,
  tone,
}: {
  lines: { key: string; values: Record<string, string | number> }[];
  tone: "danger" | "warn";
}) {
  const t = useT();
  return (
    <ul className="flex list-disc flex-col gap-1 ps-5" data-skin-lines={tone}>
      {lines.map((line, index) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: two refusals may read alike
        <li key={index}>{t(line.key, line.values)}</li>
      ))}
    </ul>
  );
}

/** Picks a package, reads, checks and stores it, saying every refusal and warning in words. */
function Installer() {
  const t = useT("tessaron.kiosk_settings");
  const staff = useSignedInStaff();
  const [step, setStep] = useState<Step>();
  const [outcome, setOutcome] = useState<Outcome>();

  async function install(file: File) {
    setOutcome(undefined);
    try {
      setStep("reading");
      const read = await readKioskSkinPackage(file, DEFAULT_KIOSK_SKIN, probeVideo);
      if (!read.ok) return setOutcome({ kind: "refused", refusals: read.refusals });
      setStep("floor");
      const findings = await checkPackageFloor(read);
      if (findings.length > 0) return setOutcome({ kind: "refused", refusals: findings });
      setStep("storing");
      const installed = await installKioskSkin(read, file, staff?.id ?? null, "venue");
      setOutcome(
        installed.ok
          ? { kind: "installed", name: read.skin.name, warnings: read.warnings }
          : { kind: "failed", reason: installed.reason },
      );
    } catch {
      setOutcome({ kind: "failed", reason: "check_failed" });
    } finally {
      setStep(undefined);
    }
  }

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-3">
        <FileButton
          icon={Upload}
          accept={KIOSK_SKIN_EXTENSION}
          busy={step !== undefined}
          onFile={(file) => void install(file)}
        >
          {t("skin_load")}
        </FileButton>
        <span className="text-caption text-fg-muted">{t("skin_load_hint")}</span>
      </div>
      {step && (
        <div className="flex flex-col gap-1" role="status">
          <Progress value={STEPS.indexOf(step) + 1} max={STEPS.length + 1} />
          <span className="text-caption text-fg-muted">{t(`skin_step_${step}`)}</span>
        </div>
      )}
      {outcome?.kind === "refused" && (
        <Banner tone="danger">
          <div className="flex flex-col gap-2">
            <span>{t("skin_refused", { count: outcome.refusals.length })}</span>
            <Lines tone="danger" lines={outcome.refusals.map(refusalLine)} />
          </div>
        </Banner>
      )}
      {outcome?.kind === "installed" && (
        <Banner tone={outcome.warnings.length > 0 ? "warn" : "ok"}>
          <div className="flex flex-col gap-2">
            <span>{t("skin_installed", { name: outcome.name })}</span>
            {outcome.warnings.length > 0 && <Lines tone="warn" lines={outcome.warnings.map(warningLine)} />}
          </div>
        </Banner>
      )}
      {outcome?.kind === "failed" && <Banner tone="danger">{t(`skin_${outcome.reason}`)}</Banner>}
    </div>
  );
}

function Thumbnail({ skin }: { skin: InstalledSkin }) {
  const file = skin.files.find(({ path }) => path === skin.manifest.thumbnail);
  const url = useNative(
    file
      ? {
          key: ["kioskSkinThumbnail", file.sha],
          read: async () => {
            const bytes = await filmStore.read(file.sha, file.bytes);
            return bytes ? `data:${file.contentType};base64,${toBase64(bytes)}` : null;
          },
        }
      : null,
  ).data;
  return (
    <div className="grid size-16 shrink-0 place-items-center overflow-hidden rounded-lg border bg-surface-elevated">
      {url ? (
        <img alt="" src={url} className="size-full object-cover" />
      ) : (
        <span className="eyebrow">{skin.manifest.name.slice(0, 2)}</span>
      )}
    </div>
  );
}

interface SkinRowProps {
  name: string;
  detail: string;
  worn: boolean;
  served?: boolean;
  managed: boolean;
  thumbnail?: React.ReactNode;
  onWear(): Promise<void>;
  onTry(): void;
  onRemove?: () => Promise<void>;
}

function SkinRow({ name, detail, worn, served, managed, thumbnail, onWear, onTry, onRemove }: SkinRowProps) {
  const t = useT("tessaron.kiosk_settings");
  const { viewOnly } = usePageAccess();
  const [busy, setBusy] = useState(false);
  const act = (work: () => Promise<void>) => async () => {
    setBusy(true);
    await work().finally(() => setBusy(false));
  };
  return (
    <Card className="flex-row flex-wrap items-center gap-3 p-3" data-skin-row={name}>
      {thumbnail}
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="flex items-center gap-2">
          <span className="truncate font-semibold">{name}</span>
          {worn && <Badge tone="ok">{t("skin_worn")}</Badge>}
          {served && <Badge tone="info">{t("skin_served")}</Badge>}
        </div>
        <span className="truncate text-caption text-fg-muted">{detail}</span>
      </div>
      <div className="flex flex-wrap gap-2">
        <Button variant="ghost" size="sm" icon={Eye} onClick={onTry}>
          {t("skin_try")}
        </Button>
        {!managed && !worn && (
          <Button variant="outline" size="sm" disabled={viewOnly} busy={busy} onClick={act(onWear)}>
            {t("skin_wear")}
          </Button>
        )}
        {!managed && !worn && onRemove && (
          <ConfirmButton variant="ghost" size="sm" disabled={viewOnly || busy} onConfirm={act(onRemove)}>
            {t("skin_remove")}
          </ConfirmButton>
        )}
      </div>
    </Card>
  );
}

/** The installed skins: load, wear, remove and try them; only shown while a back office serves one. */
export function SkinsPanel() {
  const t = useT("tessaron.kiosk_settings");
  const dates = useDates();
  const language = useLanguage();
  const skins = useSetting(installedSkinList);
  const worn = parseWornHash(useStoredText(venueSettings.kioskSkin));
  const served = useSetting(servedSkin);
  const [failure, setFailure] = useState<string>();
  const managed = served !== undefined;
  const answered = async (pending: Promise<{ ok: boolean; reason?: string }>) => {
    const answer = await pending;
    setFailure(answer.ok ? undefined : t(`skin_${answer.reason}`));
  };
  return (
    <Section title={t("skins")} description={t("skins_hint")}>
      <div className="flex flex-col gap-3">
        {served &&
          (served.state === "worn" ? (
            <Banner tone="info">{t("skin_managed")}</Banner>
          ) : (
            <Banner tone="warn">
              <div className="flex flex-col gap-2">
                <span>{t("skin_managed_refused")}</span>
                <Lines tone="danger" lines={served.refusals.map(refusalLine)} />
              </div>
            </Banner>
          ))}
        {!managed && <Installer />}
        {failure && <Banner tone="danger">{failure}</Banner>}
        <SkinRow
          name={t("skin_default")}
          detail={t("skin_default_hint")}
          worn={worn === undefined}
          managed={managed}
          onWear={() => answered(wearKioskSkin(undefined))}
          onTry={() => void openKioskPreview({ try: "default" })}
        />
        {skins.map((skin) => (
          <SkinRow
            key={skin.hash}
            name={skin.manifest.name}
            detail={[
              skin.manifest.version && t("skin_version", { version: skin.manifest.version }),
              skin.manifest.author,
              formatBytes(skin.bytes, language),
              dates.dateTime(skin.installedAt),
            ]
              .filter(Boolean)
              .join(" · ")}
            worn={worn === skin.hash}
            served={skin.source === "served"}
            managed={managed}
            thumbnail={<Thumbnail skin={skin} />}
            onWear={() => answered(wearKioskSkin(skin.hash))}
            onTry={() => void openKioskPreview({ try: skin.hash })}
            onRemove={() => answered(removeKioskSkin(skin.hash))}
          />
        ))}
      </div>
    </Section>
  );
}
