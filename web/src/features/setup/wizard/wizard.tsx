import { Check } from "lucide-react";
import { type ComponentType, useState } from "react";
import { failureText } from "@/domain/failures";
import { closeFirstRun } from "@/domain/first-run";
import { withTick } from "@/domain/lists";
import { MODULE_IDS } from "@/domain/modules";
import { lanStatusQuery } from "@/domain/network";
import { useFilled } from "@/domain/offers";
import { usePreferences } from "@/domain/preferences";
import { useSession } from "@/domain/session";
import { slots } from "@/domain/slots";
import { applyLanguage, useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Slot } from "@/parts/slot";
import { Banner, Button, cn, Progress, toast, Wordmark } from "@/ui";
import { type Answers, createVenue, firstGuesses, type StepProps, typedItems } from "./answers";
import { dismissFirstRun } from "./availability";
import { destination, MenuStep } from "./menu-step";
import { ModulesStep, offeredModules } from "./modules-step";
import { OwnerStep } from "./owner-step";
import { LanguageStep, TradeStep, VenueStep } from "./venue-steps";

interface Step {
  /** Names its texts. */
  id: string;
  Body: ComponentType<StepProps>;
  /** What still has to be answered before the step can be left, as the key of its text; none when done. */
  missing?(answers: Answers): string | undefined;
}

const STEPS: Step[] = [
  { id: "language", Body: LanguageStep },
  {
    id: "venue",
    Body: VenueStep,
    missing: ({ venueName, country, timezone, vatRateBp = 0 }) => {
      if (!venueName.trim()) return "missing_venue_name";
      if (!country) return "missing_country";
      if (!timezone) return "missing_timezone";
      return vatRateBp > 10000 ? "vat_range" : undefined;
    },
  },
  { id: "trade", Body: TradeStep },
  {
    id: "owner",
    Body: OwnerStep,
    missing: ({ ownerName, pin }) => {
      if (!ownerName.trim()) return "missing_owner_name";
      return pin ? undefined : "missing_pin";
    },
  },
  { id: "modules", Body: ModulesStep },
  {
    id: "menu",
    Body: MenuStep,
    missing: (answers) =>
      typedItems(answers).every((item) => item.priceMinor !== undefined) ? undefined : "missing_prices",
  },
  { id: "printer", Body: () => <Slot of={slots.firstRunPrinter} /> },
];

/** The till's router may or may not exist yet; either way it finds the new address. */
function leaveFor(path: string) {
  history.replaceState(null, "", path);
  dispatchEvent(new PopStateEvent("popstate"));
  closeFirstRun("done");
}

async function decline() {
  await dismissFirstRun("declined");
  await applyLanguage(usePreferences.getState().language);
  closeFirstRun("offer");
}

function StepList({ steps, position }: { steps: Step[]; position: number }) {
  const t = useT("tessaron.first_run");
  return (
    <ol className="flex flex-col gap-1">
      {steps.map(({ id }, index) => (
        <li
          key={id}
          aria-current={index === position ? "step" : undefined}
          className={cn("flex h-11 items-center gap-3 font-semibold", index !== position && "text-fg-muted")}
        >
          <span
            className={cn(
              "grid size-7 place-items-center rounded-pill border border-border-strong text-caption tabular-nums",
              index < position && "border-transparent bg-primary-soft text-primary-fg",
              index === position && "border-primary bg-primary text-primary-contrast",
            )}
          >
            {index < position ? <Check /> : index + 1}
          </span>
          {t(`step_${id}`)}
        </li>
      ))}
    </ol>
  );
}

/** More devices may be on already with devices paired, which only the network can say; it is asked once. */
function useNetworkAnswer(onAnswer: (on: boolean) => void) {
  const answered = useNative(lanStatusQuery).data?.enabled;
  const [taken, setTaken] = useState<boolean>();
  if (answered !== undefined && taken === undefined) {
    setTaken(answered);
    onAnswer(answered);
  }
}

export function FirstRunWizard() {
  const t = useT("tessaron.first_run");
  const [answers, setAnswers] = useState(firstGuesses);
  const [needsOwner] = useState(() => !useSession.getState().staff);
  const [position, setPosition] = useState(0);
  const [saving, setSaving] = useState(false);
  const [failure, setFailure] = useState<string>();
  useNetworkAnswer((on) =>
    setAnswers((latest) => ({ ...latest, modules: withTick(MODULE_IDS, latest.modules, "devices", on) })),
  );

  const modules = offeredModules(answers).map(({ id }) => id);
  const isAsked: Record<string, boolean> = {
    owner: needsOwner,
    modules: modules.length > 0,
    printer: useFilled(slots.firstRunPrinter),
  };
  const steps = STEPS.filter(({ id }) => isAsked[id] ?? true);
  const { id, Body, missing } = steps[position] as Step;
  const isLast = position === steps.length - 1;
  const isSaved = id === "printer";
  const unanswered = missing?.(answers);
  const canGoOn = unanswered === undefined;

  async function save(): Promise<boolean> {
    setSaving(true);
    setFailure(undefined);
    try {
      await createVenue(answers, modules);
      await dismissFirstRun("answered");
      return true;
    } catch (error) {
      setFailure(failureText(error, t("save_failed")));
      return false;
    } finally {
      setSaving(false);
    }
  }

  async function goOn() {
    if (id === "menu" && !(await save())) return;
    if (!isLast) return setPosition(position + 1);
    toast.success(t("ready", { name: answers.venueName.trim() }));
    leaveFor(destination(answers));
  }

  return (
    <div className="flex h-full">
      <aside className="flex w-64 shrink-0 flex-col gap-8 border-e bg-surface p-6 narrow:hidden">
        <Wordmark className="h-8 self-start" />
        <StepList steps={steps} position={position} />
        <p className="mt-auto text-caption text-fg-muted">{t("change_later")}</p>
      </aside>
      <form
        className="flex min-w-0 flex-1 flex-col"
        onSubmit={(event) => {
          event.preventDefault();
          if (canGoOn && !saving) void goOn();
        }}
      >
        <Progress className="hidden h-1 rounded-none narrow:block" value={position + 1} max={steps.length} />
        <main key={id} className="min-h-0 flex-1 overflow-y-auto p-8 narrow:p-4">
          <div className="mx-auto flex max-w-3xl flex-col gap-5">
            <header>
              <p className="eyebrow">{t("step_of", { step: position + 1, steps: steps.length })}</p>
              <h1 className="font-bold text-display">{t(`${id}_title`)}</h1>
              <p className="text-fg-muted">{t(`${id}_hint`)}</p>
            </header>
            {failure && <Banner tone="danger">{failure}</Banner>}
            <Body answers={answers} answer={(changes) => setAnswers((given) => ({ ...given, ...changes }))} />
          </div>
        </main>
        <footer className="border-t px-8 py-3 narrow:px-4">
          {/* On a phone the way out has a row of its own, where a longer language's words would push it past the
              window's edge beside the two steps. */}
          <div className="mx-auto flex max-w-3xl justify-end gap-2 narrow:flex-wrap">
            {!isSaved && (
              <div className="me-auto narrow:basis-full">
                <Button
                  variant="ghost"
                  size="lg"
                  className="px-2 text-fg-muted"
                  disabled={saving}
                  onClick={decline}
                >
                  {t("decline")}
                </Button>
              </div>
            )}
            {unanswered && (
              <p className="self-center text-caption text-fg-muted narrow:hidden">{t(unanswered)}</p>
            )}
            {position > 0 && !isSaved && (
              <Button variant="outline" size="lg" disabled={saving} onClick={() => setPosition(position - 1)}>
                {t("back")}
              </Button>
            )}
            <Button type="submit" size="lg" busy={saving} disabled={!canGoOn}>
              {isLast ? t("finish") : t("next")}
            </Button>
          </div>
        </footer>
      </form>
    </div>
  );
}
