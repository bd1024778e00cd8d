import { Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { catalogLanguages, OFFERED_LANGUAGE_TAGS } from "@/domain/catalog/languages";
import type { PublishItem } from "@/domain/external-order/menu-publish";
import { failureText } from "@/domain/failures";
import { asFields } from "@/domain/json-readers";
import { languageName } from "@/domain/language-name";
import { resolveText } from "@/domain/localized";
import { inCurrency, useMoneyFormat } from "@/domain/money";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { MoneyInput } from "@/parts/amount-inputs";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { editMenu } from "@/services/order-bridge/menu-bridge";
import type { PlatformItem } from "@/services/order-bridge/platform-catalog";
import {
  Banner,
  Button,
  Checkbox,
  Combobox,
  Field,
  Input,
  Modal,
  Select,
  Switch,
  TextArea,
  toast,
} from "@/ui";
import type { CatalogData } from "../catalog/use-platform-catalog";

interface OptionDraft {
  name: string;
  sku: string;
  price?: number;
}

interface GroupDraft {
  name: string;
  exactlyOne: boolean;
  options: OptionDraft[];
}

interface ProductEditorProps {
  row: ListingRow;
  data: CatalogData;
  /** None for a new product. */
  item?: PlatformItem;
  onSaved(): void;
  onClose(): void;
}

const capability = (row: ListingRow, name: string) => asFields(row.listing.record.catalogCapabilities)[name];

const slugOf = (text: string) =>
  text
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-|-$/g, "");

/** Edits one product of a platform's own menu and sends it back as one `upsertItem`. */
export function ProductEditor({ row, data, item, onSaved, onClose }: ProductEditorProps) {
  const t = useT("tessaron.delivery_product");
  const venueLanguages = useSetting(catalogLanguages);
  const moneyFormat = useMoneyFormat();
  const [added, setAdded] = useState<string[]>([]);
  const languages = [
    ...new Set([
      ...venueLanguages,
      ...Object.keys(item?.nameLocalized ?? {}),
      ...Object.keys(item?.descriptionLocalized ?? {}),
      ...added,
    ]),
  ];
  const categories = [...new Set(data.catalog.items.flatMap((each) => each.categories.map((c) => c.name)))];
  const [sku, setSku] = useState(item?.sku ?? "");
  const [name, setName] = useState(item?.name ?? "");
  const [description, setDescription] = useState(item?.description ?? "");
  const [names, setNames] = useState<Record<string, string>>(item?.nameLocalized ?? {});
  const [descriptions, setDescriptions] = useState<Record<string, string>>(item?.descriptionLocalized ?? {});
  const [price, setPrice] = useState<number | undefined>(item?.price);
  // A new product's empty price is no mistake until something has been typed there.
  const [priced, setPriced] = useState(item !== undefined);
  const [category, setCategory] = useState(item?.categories[0]?.name ?? categories[0] ?? "");
  const [editGroups, setEditGroups] = useState(!item);
  const [groups, setGroups] = useState<GroupDraft[]>(
    (item?.optionGroups ?? []).map((group) => ({
      name: group.name,
      exactlyOne: group.min === 1 && group.max === 1,
      options: group.options.map((option) => ({
        name: option.name,
        sku: option.sku ?? "",
        price: option.price,
      })),
    })),
  );
  const [busy, setBusy] = useState(false);
  const [refusal, setRefusal] = useState<string>();
  const currency = data.catalog.items[0]?.currency ?? item?.currency ?? "";
  const valid =
    sku.trim() !== "" && name.trim() !== "" && price !== undefined && price >= 0 && category !== "";

  function pick(id: string) {
    const chosen = data.venueItems.get(id);
    setSku(id);
    if (chosen) {
      setName(resolveText(chosen.name));
      setPrice(chosen.priceMinor);
    }
  }

  async function save() {
    if (!valid || price === undefined) return;
    setBusy(true);
    setRefusal(undefined);
    // Languages kept with their trimmed text; an emptied one leaves the map; others the platform holds stay.
    const localized = { ...(item?.nameLocalized ?? {}) };
    const described = { ...(item?.descriptionLocalized ?? {}) };
    for (const tag of languages) {
      const text = names[tag]?.trim() ?? "";
      if (text === "") delete localized[tag];
      else localized[tag] = text;
      const about = descriptions[tag]?.trim() ?? "";
      if (about === "") delete described[tag];
      else described[tag] = about;
    }
    const product: PublishItem = {
      sku: sku.trim(),
      name: name.trim(),
      basePrice: price,
      currency,
      available: true,
      categoryPath: [category],
      posRef: { variantId: sku.trim() },
      labels: [],
      ...(Object.keys(localized).length > 0 && { nameLocalized: localized }),
      ...(description.trim() !== "" && { description: description.trim() }),
      ...(Object.keys(described).length > 0 && { descriptionLocalized: described }),
      ...(editGroups && {
        modifierGroups: groups.map((group) => ({
          id: slugOf(group.name) || group.name,
          name: group.name,
          min: group.exactlyOne ? 1 : 0,
          max: group.exactlyOne ? 1 : group.options.length,
          options: group.options.map((option) => ({
            sku: option.sku || slugOf(option.name),
            name: option.name,
            price: option.price !== undefined && option.price >= 0 ? option.price : 0,
          })),
        })),
      }),
    };
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        editMenu(client, row.platform, [{ op: "upsertItem", item: product }]),
      );
      toast.success(t("saved"));
      onSaved();
      onClose();
    } catch (error) {
      setRefusal(failureText(error));
    } finally {
      setBusy(false);
    }
  }

  const setGroup = (index: number, change: Partial<GroupDraft>) =>
    setGroups(groups.map((group, at) => (at === index ? { ...group, ...change } : group)));
  const setOption = (index: number, at: number, change: Partial<OptionDraft>) =>
    setGroup(index, {
      options: (groups[index]?.options ?? []).map((each, n) => (n === at ? { ...each, ...change } : each)),
    });

  return (
    <Modal
      size="lg"
      title={item ? t("edit_title") : t("new_title")}
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("cancel")}
          </Button>
          <Button busy={busy} disabled={!valid} onClick={() => void save()}>
            {t("save")}
          </Button>
        </>
      }
    >
      <Field label={t("code")} hint={t("code_hint")}>
        {item ? (
          <Input value={sku} disabled onValueChange={() => {}} />
        ) : (
          <div className="flex flex-wrap gap-2">
            <Combobox
              className="w-72 max-w-full"
              aria-label={t("pick")}
              placeholder={t("pick")}
              options={[...data.venueItems.values()].map((each) => ({
                value: each.id,
                label: `${resolveText(each.name)} · ${each.id}`,
              }))}
              value={data.venueItems.has(sku) ? sku : ""}
              onChange={pick}
            />
            <Input className="w-48" aria-label={t("code")} value={sku} onValueChange={setSku} />
          </div>
        )}
      </Field>
      <Field label={t("name")}>
        <Input value={name} onValueChange={setName} />
      </Field>
      <Field label={t("description")}>
        <TextArea value={description} onValueChange={setDescription} />
      </Field>
      <section className="flex flex-col gap-3" aria-label={t("menu_languages")}>
        <h4 className="font-semibold">{t("menu_languages")}</h4>
        {languages.map((tag) => (
          <div key={tag} className="grid grid-cols-2 gap-3 narrow:grid-cols-1">
            <Field label={t("name_in", { language: languageName(tag) })}>
              <Input value={names[tag] ?? ""} onValueChange={(text) => setNames({ ...names, [tag]: text })} />
            </Field>
            <Field label={t("description_in", { language: languageName(tag) })}>
              <Input
                value={descriptions[tag] ?? ""}
                onValueChange={(text) => setDescriptions({ ...descriptions, [tag]: text })}
              />
            </Field>
          </div>
        ))}
        {venueLanguages.length === 0 && (
          <Combobox
            className="w-64 max-w-full"
            aria-label={t("add_language")}
            placeholder={t("add_language")}
            options={OFFERED_LANGUAGE_TAGS.filter((tag) => !languages.includes(tag)).map((tag) => ({
              value: tag,
              label: `${languageName(tag)} (${tag})`,
            }))}
            value=""
            onChange={(tag) => setAdded([...added, tag])}
          />
        )}
        {languages.length > 0 && <p className="text-caption text-fg-muted">{t("blank_language")}</p>}
      </section>
      <Field label={t("price")} error={priced && price === undefined ? t("bad_price") : undefined}>
        <MoneyInput
          className="w-40"
          format={inCurrency(moneyFormat, { currency: currency || undefined })}
          value={price}
          onChange={(next) => {
            setPrice(next);
            setPriced(true);
          }}
        />
      </Field>
      <Field label={t("category")}>
        {categories.length === 0 ? (
          <p className="text-caption text-fg-muted">{t("no_categories")}</p>
        ) : (
          <Select
            options={categories.map((each) => ({ value: each, label: each }))}
            value={category}
            onChange={setCategory}
          />
        )}
      </Field>
      <section className="flex flex-col gap-3">
        <h4 className="font-semibold">{t("option_groups")}</h4>
        {item && (
          <div className="flex items-center gap-3">
            <Switch aria-label={t("replace_groups")} checked={editGroups} onChange={setEditGroups} />
            <span className="text-caption text-fg-muted">{t("replace_groups_hint")}</span>
          </div>
        )}
        {editGroups &&
          groups.map((group, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: a group is its place in the list
            <div key={index} className="flex flex-col gap-2 rounded-xl border p-3">
              <div className="flex flex-wrap items-center gap-2">
                <Input
                  className="w-56"
                  aria-label={t("group_name")}
                  value={group.name}
                  onValueChange={(text) => setGroup(index, { name: text })}
                />
                <Checkbox
                  checked={group.exactlyOne}
                  label={t("exactly_one")}
                  onChange={(exactlyOne) => setGroup(index, { exactlyOne })}
                />
                <Button
                  variant="ghost"
                  size="sm"
                  icon={Trash2}
                  onClick={() => setGroups(groups.filter((_, at) => at !== index))}
                >
                  {t("remove")}
                </Button>
              </div>
              {group.options.map((option, at) => (
                // biome-ignore lint/suspicious/noArrayIndexKey: an option is its place in the group
                <div key={at} className="flex flex-wrap gap-2">
                  <Input
                    className="w-48"
                    aria-label={t("option_name")}
                    value={option.name}
                    onValueChange={(name) => setOption(index, at, { name })}
                  />
                  <Input
                    className="w-36"
                    aria-label={t("option_code")}
                    value={option.sku}
                    onValueChange={(sku) => setOption(index, at, { sku })}
                  />
                  <MoneyInput
                    className="w-32"
                    aria-label={t("extra_charge")}
                    format={inCurrency(moneyFormat, { currency: currency || undefined })}
                    value={option.price}
                    onChange={(price) => setOption(index, at, { price })}
                  />
                </div>
              ))}
              <Button
                variant="ghost"
                size="sm"
                icon={Plus}
                className="self-start"
                onClick={() => setGroup(index, { options: [...group.options, { name: "", sku: "" }] })}
              >
                {t("add_option")}
              </Button>
            </div>
          ))}
        {editGroups && (
          <Button
            variant="outline"
            size="sm"
            icon={Plus}
            className="self-start"
            onClick={() => setGroups([...groups, { name: "", exactlyOne: false, options: [] }])}
          >
            {t("add_group")}
          </Button>
        )}
      </section>
      {capability(row, "pushIsFullReplace") === true && (
        <p className="text-caption text-fg-muted">{t("whole_menu")}</p>
      )}
      {refusal && (
        <Banner tone="danger" title={t("refused")}>
          {refusal}
        </Banner>
      )}
    </Modal>
  );
}
