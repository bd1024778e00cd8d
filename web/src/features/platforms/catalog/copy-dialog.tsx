import { useState } from "react";
import { useManaged } from "@/domain/backoffice/connection";
import { allItems } from "@/domain/catalog/document";
import { catalogLanguages } from "@/domain/catalog/languages";
import { catalogFromCache, readOwnCatalog } from "@/domain/catalog/own";
import { validateCatalog } from "@/domain/catalog/validation";
import { usualDigits } from "@/domain/currencies";
import { asRows, parseJson } from "@/domain/json-readers";
import { useMoney } from "@/domain/money";
import { saveSettings, storedText, textEntry, useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { venueSettings } from "@/native/settings.gen";
import { addBrand } from "@/services/backoffice/brand-edits";
import { saveAndPublishCatalog } from "@/services/backoffice/publish";
import type { ListingRow } from "@/services/intake/listing-status";
import { bridgeFailureText } from "@/services/order-bridge/bridge-errors";
import { baseTag, copyCatalog, readMarkup, withoutMarkup } from "@/services/order-bridge/catalog-copy";
import type { PlatformCatalog, PlatformCategory } from "@/services/order-bridge/platform-catalog";
import { Banner, Button, confirm, Field, Input, Modal, RadioCards, toast } from "@/ui";
import { copyInto } from "./copy-into";

interface CopyDialogProps {
  row: ListingRow;
  brand: string;
  catalog: PlatformCatalog;
  categories: PlatformCategory[];
  onClose(): void;
}

/** Books the bridge venue's orders to a new brand, which becomes its fallback. */
async function bookToNewBrand(bridgeVenueId: string, slug: string) {
  const rows = asRows(parseJson(storedText(venueSettings.intakeVenueMap)));
  const changed = rows.map((row) => {
    if (row.bridgeVenueId !== bridgeVenueId) return row;
    const brands = Array.isArray(row.brands) ? row.brands.filter((each) => typeof each === "string") : [];
    return { ...row, brands: brands.length <= 1 ? [slug] : [...brands, slug], fallbackBrand: slug };
  });
  await saveSettings(textEntry(venueSettings.intakeVenueMap, JSON.stringify(changed)));
}

export function CopyDialog({ row, brand, catalog, categories, onClose }: CopyDialogProps) {
  const t = useT("tessaron.delivery_copy");
  const money = useMoney();
  const managed = useManaged();
  const venueCurrency = useSetting(venue.currency);
  const venueDigits = useSetting(venue.currencyDigits) ?? usualDigits(venueCurrency);
  const brands = useSetting(venue.brands);
  const languages = useSetting(catalogLanguages);
  const [mode, setMode] = useState<"new" | "replace">("new");
  const [name, setName] = useState(row.name);
  const [markupText, setMarkupText] = useState("");
  const [busy, setBusy] = useState(false);
  const [problems, setProblems] = useState<string[]>([]);
  const markup = readMarkup(markupText);
  const listingCurrency = (row.listing.currency || catalog.items[0]?.currency || venueCurrency).toUpperCase();
  const brandName = brands.find((each) => each.slug === brand)?.name || brand;
  const current = allItems(
    readOwnCatalog()?.brands.find((each) => each.brand === brand)?.sections ?? [],
  ).length;
  const base = baseTag(languages[0] ?? "en");

  const refusal = managed
    ? t("managed")
    : listingCurrency !== venueCurrency.toUpperCase() || usualDigits(listingCurrency) !== venueDigits
      ? t("currency", { listingCurrency, venueCurrency })
      : catalog.truncated
        ? t("truncated")
        : catalog.items.length === 0
          ? t("empty")
          : undefined;
  const built = copyCatalog(catalog.items, categories, {
    baseLanguage: base,
    markupPercent: markup.ok ? markup.value : undefined,
    otherSectionTitle: t("other"),
  });
  const { counts } = built;
  const first = catalog.items.find((item) => item.sku !== "");
  const canGo = !refusal && counts.items > 0 && markup.ok && (mode === "replace" || name.trim() !== "");

  async function go() {
    const sure = await confirm({
      title:
        mode === "new"
          ? t("confirm_create", { brand: name.trim(), count: counts.items })
          : t("confirm_replace", { brand: brandName, count: counts.items }),
      confirmLabel:
        mode === "new" ? t("create", { count: counts.items }) : t("replace_button", { count: counts.items }),
      destructive: mode === "replace",
    });
    if (!sure) return;
    setBusy(true);
    setProblems([]);
    try {
      const outcome = await copyInto({
        document: readOwnCatalog() ?? (await catalogFromCache()),
        sections: built.sections,
        target:
          mode === "new" ? { name: name.trim(), taken: brands.map((each) => each.slug) } : { slug: brand },
        validate: validateCatalog,
        addBrand,
        save: saveAndPublishCatalog,
      });
      if ("problems" in outcome) {
        setProblems(outcome.problems);
        return;
      }
      const target = outcome.slug;
      if (mode === "new") await bookToNewBrand(row.bridgeVenueId, target);
      toast.success(
        mode === "new"
          ? t("created", { brand: name.trim(), count: counts.items })
          : t("replaced", { brand: brandName, count: counts.items }),
      );
      onClose();
    } catch (error) {
      toast.error(t("failed"), { description: bridgeFailureText(error) });
    } finally {
      setBusy(false);
    }
  }

  const notes = [
    counts.noSku > 0 && t("no_sku", { count: counts.noSku }),
    counts.repeatedSku > 0 && t("repeated_sku", { count: counts.repeatedSku }),
    counts.badGtin > 0 && t("bad_gtin", { count: counts.badGtin }),
    counts.repeatedBarcode > 0 && t("repeated_barcode", { count: counts.repeatedBarcode }),
    counts.withFees > 0 && t("fees", { count: counts.withFees }),
  ].filter((note): note is string => typeof note === "string");

  return (
    <Modal
      size="lg"
      title={t("title")}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
          {!refusal && (
            <Button
              variant={mode === "replace" ? "destructive" : "default"}
              busy={busy}
              disabled={!canGo}
              onClick={() => void go()}
            >
              {mode === "new"
                ? t("create", { count: counts.items })
                : t("replace_button", { count: counts.items })}
            </Button>
          )}
        </>
      }
    >
      {refusal ? (
        <Banner tone="warn">{refusal}</Banner>
      ) : (
        <>
          <RadioCards
            options={[
              { value: "new", label: t("as_new"), hint: `${t("new_hint")} ${t("new_books")}` },
              {
                value: "replace",
                label: t("replace", { brand: brandName }),
                hint: current > 0 ? t("replace_items", { count: current }) : t("replace_none"),
              },
            ]}
            value={mode}
            onChange={setMode}
          />
          {mode === "new" && (
            <Field label={t("brand_name")}>
              <Input value={name} onValueChange={setName} />
            </Field>
          )}
          <Field
            label={t("markup")}
            error={markup.ok ? undefined : t("bad_markup", { max: 99 })}
            hint={
              first && markup.ok && markup.value
                ? t("markup_example", {
                    name: first.name,
                    platform: money(first.price),
                    house: money(withoutMarkup(first.price, markup.value)),
                  })
                : undefined
            }
          >
            <Input
              className="w-28"
              inputMode="numeric"
              maxLength={2}
              value={markupText}
              onValueChange={setMarkupText}
            />
          </Field>
          <p className="text-caption">
            {t("summary", {
              items: counts.items,
              sections: counts.sections,
              subsections: counts.subsections,
              options: counts.withOptions,
              photos: counts.photos > 0 ? t("photos", { count: counts.photos }) : t("no_photos"),
            })}
          </p>
          {notes.length > 0 && (
            <ul className="list-disc ps-5 text-caption text-fg-muted">
              {notes.map((note) => (
                <li key={note}>{note}</li>
              ))}
            </ul>
          )}
          <p className="text-caption text-fg-muted">{t("sellable")}</p>
          <p className="text-caption text-fg-muted">{t("in_currency", { currency: listingCurrency })}</p>
          {problems.length > 0 && (
            <Banner tone="danger" title={t("problems")}>
              <ul>
                {problems.map((problem) => (
                  <li key={problem}>{problem}</li>
                ))}
              </ul>
            </Banner>
          )}
        </>
      )}
    </Modal>
  );
}
