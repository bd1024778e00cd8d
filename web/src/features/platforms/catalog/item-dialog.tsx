import { useState } from "react";
import { sleep } from "@/base/sleep";
import { weekdayName } from "@/domain/calendar";
import { useDates, useNow } from "@/domain/dates";
import { dayNumber } from "@/domain/external-order/listing-hours";
import { languageName } from "@/domain/language-name";
import { lookupTranslation } from "@/domain/localized";
import { inCurrency, useMoney, useMoneyFormat } from "@/domain/money";
import { t as translate, useLanguage, useT } from "@/i18n";
import { MoneyInput } from "@/parts/amount-inputs";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { bridgeFailureText } from "@/services/order-bridge/bridge-errors";
import { editMenu } from "@/services/order-bridge/menu-bridge";
import {
  discountPercent,
  editCatalog,
  type PlatformItem,
  readPlatformCatalog,
} from "@/services/order-bridge/platform-catalog";
import { Banner, Button, confirm, Field, Input, Modal, RadioCards, toast } from "@/ui";
import { zonedText } from "../listings/wording";
import { ProductEditor } from "../menu/product-editor";
import { AllListingsDialog } from "./all-listings-dialog";
import { availabilityEdit, type AvailabilityChoice as Choice, returnInstant } from "./availability";
import { catalogCapabilities } from "./catalog-view";
import type { CatalogData } from "./use-platform-catalog";

function AvailabilityControl({
  row,
  item,
  onChanged,
}: {
  row: ListingRow;
  item: PlatformItem;
  onChanged(): void;
}) {
  const t = useT("tessaron.delivery_catalog");
  const now = useNow(30_000);
  const language = useLanguage();
  const { availabilitySchedule } = catalogCapabilities(row);
  const zone = row.zoneConfigured ? row.zone : undefined;
  const [choice, setChoice] = useState<Choice>(item.available ? "available" : "sold_out");
  const [time, setTime] = useState("04:00");
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState<{ tone: "ok" | "danger"; text: string }>();
  const returnAt = zone ? returnInstant(zone, time, now) : undefined;
  const choices: Choice[] = availabilitySchedule
    ? ["available", "sold_out", "today", "hidden"]
    : ["available", "sold_out"];
  const labels: Record<Choice, string> = {
    available: t("choice_available"),
    sold_out: t("choice_sold_out"),
    today: t("choice_today"),
    hidden: t("choice_hidden"),
  };

  async function send() {
    setBusy(true);
    setOutcome(undefined);
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        editCatalog(client, row.platform, [
          availabilityEdit(item.sku, choice, availabilitySchedule, returnAt),
        ]),
      );
      const until = choice === "today" ? ` ${zonedText(returnAt, zone, language)}` : "";
      setOutcome({ tone: "ok", text: `${t("change_sent")}: ${labels[choice]}${until}` });
      onChanged();
    } catch (error) {
      setOutcome({ tone: "danger", text: bridgeFailureText(error) });
    } finally {
      setBusy(false);
    }
  }

  return (
    <fieldset className="flex flex-col gap-3 rounded-xl border p-3">
      <legend className="px-1 font-semibold">{t("set_availability")}</legend>
      <RadioCards
        options={choices.map((value) => ({
          value,
          label: labels[value],
          disabled: value === "today" && !zone,
          hint: value === "today" && !zone ? t("needs_zone") : undefined,
        }))}
        value={choice}
        onChange={setChoice}
      />
      {choice === "today" && zone && (
        <Field
          label={t("return_time")}
          hint={
            returnAt !== undefined
              ? t("available_again", { time: zonedText(returnAt, zone, language) })
              : undefined
          }
          error={returnAt === undefined ? t("bad_return_time") : undefined}
        >
          <Input className="w-28" maxLength={5} value={time} onValueChange={setTime} />
        </Field>
      )}
      <div className="flex items-center gap-3">
        <Button
          busy={busy}
          disabled={choice === "today" && returnAt === undefined}
          onClick={() => void send()}
        >
          {t("send_availability")}
        </Button>
        {outcome && (
          <span
            role="status"
            className={outcome.tone === "ok" ? "text-status-ok-fg" : "text-status-danger-fg"}
          >
            {outcome.text}
          </span>
        )}
      </div>
    </fieldset>
  );
}

/** "Mon 09:00–11:00, 17:00–22:00 · Tue …": the ranges of each weekday, in weekday order; unknown days last. */
function sellingHoursText(hours: PlatformItem["sellingHours"], language: string): string {
  const days = new Map<number | string, string[]>();
  for (const { day, open, close } of hours) {
    const index = dayNumber(day) ?? day;
    days.set(index, [...(days.get(index) ?? []), `${open.slice(0, 5)}–${close.slice(0, 5)}`]);
  }
  const order = (key: number | string) => (typeof key === "number" ? key : 7);
  return [...days]
    .sort(([a], [b]) => order(a) - order(b))
    .map(
      ([day, ranges]) =>
        `${typeof day === "number" ? weekdayName(day, language, "short") : day} ${ranges.join(", ")}`,
    )
    .join(" · ");
}

const WAITS_MS = [0, 1_000, 2_000, 4_000, 8_000];

function PriceEditor({ row, item, onChanged }: { row: ListingRow; item: PlatformItem; onChanged(): void }) {
  const t = useT("tessaron.delivery_catalog");
  const money = useMoney();
  const format = useMoneyFormat();
  const [price, setPrice] = useState<number | undefined>(item.price);
  const [pending, setPending] = useState<number>();
  const [state, setState] = useState<"idle" | "saving" | "checking" | "saved" | "pending">("idle");
  const [refusal, setRefusal] = useState<string>();
  const valid = price !== undefined && price >= 0;
  const canSave = valid && (price !== item.price || price === pending);

  async function confirmed(wanted: number): Promise<boolean> {
    for (const wait of WAITS_MS) {
      await sleep(wait);
      try {
        const catalog = await listings.call(row.bridgeVenueId, (client) =>
          readPlatformCatalog(client, row.platform),
        );
        if (
          catalog.items.some(
            (each) => each.sku === item.sku && each.currency === item.currency && each.price === wanted,
          )
        )
          return true;
      } catch {
        // A failed read is skipped: the next one may answer.
      }
    }
    return false;
  }

  async function save() {
    if (price === undefined) return;
    setRefusal(undefined);
    if (price !== pending) {
      setState("saving");
      try {
        await listings.call(row.bridgeVenueId, (client) =>
          editCatalog(client, row.platform, [{ sku: item.sku, priceMinor: price }]),
        );
      } catch (error) {
        const overlap = error instanceof Error && error.message.includes("OVERLAPPING_TIMETABLES_FOR_DISH");
        setRefusal(row.platform === "bolt" && overlap ? t("bolt_overlap") : bridgeFailureText(error));
        setState("idle");
        return;
      }
    }
    setPending(price);
    setState("checking");
    if (await confirmed(price)) {
      setPending(undefined);
      setState("saved");
      onChanged();
    } else setState("pending");
  }

  return (
    <fieldset className="flex flex-col gap-3 rounded-xl border p-3">
      <legend className="px-1 font-semibold">{t("price_title")}</legend>
      <div className="flex items-end gap-3">
        <Field label={t("price")}>
          <MoneyInput
            className="w-40"
            format={inCurrency(format, { currency: item.currency || undefined })}
            value={price}
            onChange={setPrice}
          />
        </Field>
        <Button
          busy={state === "saving" || state === "checking"}
          disabled={!canSave}
          onClick={() => void save()}
        >
          {state === "pending" ? t("check_again") : t("save")}
        </Button>
      </div>
      {state === "checking" && <p role="status">{t("checking")}</p>}
      {state === "saved" && price !== undefined && (
        <p role="status" className="text-status-ok-fg">
          {t("price_saved", { price: money(price, { currency: item.currency || undefined }) })}
        </p>
      )}
      {state === "pending" && pending !== undefined && (
        <Banner tone="warn">
          {t("price_pending", { price: money(pending, { currency: item.currency || undefined }) })}
        </Banner>
      )}
      {refusal && (
        <Banner tone="danger" title={t("price_not_saved")}>
          {refusal}
        </Banner>
      )}
    </fieldset>
  );
}

interface ItemDialogProps {
  row: ListingRow;
  item: PlatformItem;
  data: CatalogData;
  language: string;
  operational: boolean;
  /** The platform's own menu is this terminal's to edit in place. */
  editable?: boolean;
  acrossListings?(venueItemId: string): boolean;
  onChanged(): void;
  onClose(): void;
}

export function ItemDialog({
  row,
  item,
  data,
  language,
  operational,
  editable,
  acrossListings,
  onChanged,
  onClose,
}: ItemDialogProps) {
  const t = useT("tessaron.delivery_catalog");
  const money = useMoney();
  const dates = useDates();
  const [broken, setBroken] = useState<ReadonlySet<string>>(new Set());
  const [everywhere, setEverywhere] = useState(false);
  const [editing, setEditing] = useState(false);
  const product = useT("tessaron.delivery_product");
  // `language` is the catalog language chosen on the view; weekdays are named in the screen's.
  const screenLanguage = useLanguage();

  async function deleteProduct() {
    if (!(await confirm({ title: product("delete_confirm"), destructive: true }))) return;
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        editMenu(client, row.platform, [{ op: "deleteItem", sku: item.sku }]),
      );
      toast.success(product("deleted"));
      onChanged();
      onClose();
    } catch (error) {
      toast.error(product("refused"), { description: bridgeFailureText(error) });
    }
  }
  const { availabilityEdit: canAvailability, priceEdit } = catalogCapabilities(row);
  const discount = discountPercent(item);
  const mappedTo =
    data.mappings.find((mapping) => mapping.externalItemId === item.sku)?.posVariantId ?? undefined;
  const venueItem = mappedTo ? data.venueItems.get(mappedTo) : undefined;
  const description =
    (language && item.descriptionLocalized[language]) || item.description || t("no_description");
  const pictures = item.images.filter((url) => !broken.has(url));
  const bolt = row.platform === "bolt";
  const languages = Object.keys(item.nameLocalized);
  // The platform's figures are in the platform's money.
  const theirs = (minor: number) => money(minor, { currency: item.currency || undefined });

  const facts: [string, string | undefined][] = [
    ["description", description],
    [
      "price",
      discount !== undefined && item.priceOriginal !== undefined
        ? t("price_discounted", {
            price: theirs(item.price),
            original: theirs(item.priceOriginal),
            percent: discount,
          })
        : theirs(item.price),
    ],
    ["sku", item.sku || "—"],
    ["barcodes", item.barcodes.join(", ") || undefined],
    ["categories", item.categories.map((category) => category.name).join(", ") || undefined],
    [
      "badges",
      item.labels.map((label) => translate(`tessaron.catalog.label_${label}`)).join(", ") || undefined,
    ],
    [
      "promotion",
      item.promotionPercent !== undefined
        ? `${t("promo_mark", { percent: item.promotionPercent })} — ${t("promotion_campaign")}`
        : item.noDiscounts
          ? t("no_discounts")
          : undefined,
    ],
    [
      "options",
      item.optionGroups
        .map((group) => {
          const rule =
            group.min === 1 && group.max === 1
              ? t("choose_one")
              : group.max
                ? t("up_to", { count: group.max })
                : "";
          const options = group.options.map(
            (option) => `${option.name} ${option.price ? theirs(option.price) : "—"}`,
          );
          return `${group.name}${rule ? ` (${rule})` : ""}: ${options.join(", ")}`;
        })
        .join(" · ") || undefined,
    ],
    [
      "selling_hours",
      item.sellingHours.length > 0 ? sellingHoursText(item.sellingHours, screenLanguage) : t("whenever_open"),
    ],
    [
      "fees",
      item.fees
        .map(
          (fee) =>
            `+ ${fee.name} ${theirs(fee.price)}${fee.multiplier && fee.multiplier > 1 ? ` ×${fee.multiplier}` : ""}`,
        )
        .join(", ") || undefined,
    ],
    [
      "availability",
      item.availabilitySent
        ? `${t(item.availabilitySent.state === "hidden" ? "hidden" : "sold_out")}${item.availabilitySent.until ? ` ${t("until", { time: dates.dateTime(item.availabilitySent.until) })}` : ""} — ${t("availability_sent")}`
        : bolt
          ? t("availability_not_reported")
          : t(item.available ? "available" : "unavailable"),
    ],
  ];

  return (
    <Modal
      size="lg"
      title={(language && item.nameLocalized[language]) || item.name}
      onClose={onClose}
      footer={
        <>
          {editable && item.sku && (
            <>
              <Button variant="ghost" onClick={() => void deleteProduct()}>
                {product("delete")}
              </Button>
              <Button variant="outline" onClick={() => setEditing(true)}>
                {product("edit_title")}
              </Button>
            </>
          )}
          {operational && venueItem && acrossListings?.(venueItem.id) && (
            <Button variant="outline" className="sm:me-auto" onClick={() => setEverywhere(true)}>
              {t("all_listings")}
            </Button>
          )}
          <Button variant="outline" onClick={onClose}>
            {t("close")}
          </Button>
        </>
      }
    >
      {canAvailability && item.sku && <AvailabilityControl row={row} item={item} onChanged={onChanged} />}
      {priceEdit && item.sku && <PriceEditor row={row} item={item} onChanged={onChanged} />}
      {!operational && canAvailability && !priceEdit && <Banner tone="info">{t("only_availability")}</Banner>}
      {pictures.length > 0 && (
        <div className="flex gap-2 overflow-x-auto">
          {pictures.map((url, index) => (
            <img
              key={url}
              src={url}
              alt=""
              className={index === 0 ? "h-48 rounded-xl object-cover" : "h-20 rounded-lg object-cover"}
              onError={() => setBroken(new Set([...broken, url]))}
            />
          ))}
        </div>
      )}
      <dl className="grid grid-cols-[10rem_1fr] gap-x-4 gap-y-1.5 text-caption narrow:grid-cols-1">
        {facts.map(([key, value]) =>
          value === undefined ? null : (
            <div key={key} className="contents">
              <dt className="font-semibold text-fg-muted">{t(key)}</dt>
              <dd>{value}</dd>
            </div>
          ),
        )}
      </dl>
      {languages.length > 0 && (
        <section className="text-caption">
          <h4 className="font-semibold">{t("languages")}</h4>
          <ul>
            {languages.map((tag) => {
              const ours = venueItem ? lookupTranslation(venueItem.name, tag) : undefined;
              const mark = !ours
                ? t("lang_platform")
                : ours === item.nameLocalized[tag]
                  ? t("lang_yours")
                  : t("lang_changed");
              return (
                <li key={tag}>
                  <span className="font-semibold">{languageName(tag)}</span> {item.nameLocalized[tag]}{" "}
                  <span className="text-fg-muted">({mark})</span>
                </li>
              );
            })}
          </ul>
        </section>
      )}
      {editing && (
        <ProductEditor
          row={row}
          data={data}
          item={item}
          onSaved={onChanged}
          onClose={() => setEditing(false)}
        />
      )}
      {everywhere && venueItem && (
        <AllListingsDialog
          brand={row.brands[0] ?? ""}
          venueItemId={venueItem.id}
          venueItemName={item.name}
          onClose={() => {
            setEverywhere(false);
            onChanged();
          }}
        />
      )}
    </Modal>
  );
}
