import { catalogLanguages } from "@/domain/catalog/languages";
import { LABEL_IDS } from "@/domain/catalog/platform-labels";
import { platformLabel } from "@/domain/external-order/platform-label";
import { failureText } from "@/domain/failures";
import { asFields } from "@/domain/json-readers";
import { languageName } from "@/domain/language-name";
import { rewriteDocument, useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import type { DocumentSetting } from "@/native/settings";
import { venueSettings } from "@/native/settings.gen";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { labelTagsOf, reportsLabelTags } from "@/services/intake/platform-badges";
import { patchMenuSettings } from "@/services/order-bridge/menu-bridge";
import { Banner, ErrorState, LoadingState, Section, Select, Switch, toast } from "@/ui";
import { SendingSwitch } from "../sending-switch";
import { ManualSection } from "./manual-section";
import { type Menu, type MenuTabProps, useMenu, useStoreWords } from "./menu";
import { PublishSection } from "./publish-section";

/** The tab's words, in a store's own where it has them. */
const useMenuT = (row: ListingRow) => useStoreWords(row, useT("tessaron.delivery_menu"));

/** Changes one listing's entry of a document kept by listing key, over a fresh read; none removes it. */
function writeKeyed(setting: DocumentSetting, key: string, value: unknown) {
  return rewriteDocument(setting, (stored) => {
    const { [key]: _, ...rest } = asFields(stored);
    return value === undefined ? rest : { ...rest, [key]: value };
  });
}

function ModeSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const settings = menu.loaded.data?.settings;
  if (!settings) return null;
  const synced = settings.menuMode === "synced";
  async function toggle(on: boolean) {
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        patchMenuSettings(client, row.platform, { menuMode: on ? "synced" : "manual" }),
      );
      await menu.loaded.refetch();
      toast.success(t(on ? "now_synced" : "now_manual"));
    } catch (error) {
      toast.error(t("mode_failed"), { description: failureText(error) });
    }
  }
  return (
    <Section title={t("who_edits")}>
      <div className="flex items-center gap-3 rounded-xl border bg-surface p-4">
        <div className="flex-1">
          <p className="font-semibold">{t(synced ? "mode_synced" : "mode_manual")}</p>
          <p className="text-caption text-fg-muted">{t(synced ? "mode_synced_hint" : "mode_manual_hint")}</p>
          <p className="mt-2 text-caption">{t(synced ? "switch_off_cost" : "switch_on_cost")}</p>
        </div>
        <SendingSwitch label={t("publish_switch")} checked={synced} send={toggle} />
      </div>
    </Section>
  );
}

function LanguagesSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const languages = useSetting(catalogLanguages);
  const kept = menu.loaded.data?.settings.languages;
  if (languages.length < 2) return null;
  async function toggle(tag: string, on: boolean) {
    const now = kept ?? languages;
    const next = on ? [...new Set([...now, tag])] : now.filter((each) => each !== tag);
    try {
      await listings.call(row.bridgeVenueId, (client) =>
        patchMenuSettings(client, row.platform, {
          languages: next.length === languages.length ? null : next,
        }),
      );
      await menu.loaded.refetch();
    } catch (error) {
      toast.error(t("languages_failed"), { description: failureText(error) });
    }
  }
  return (
    <Section title={t("languages")}>
      <ul className="flex flex-wrap gap-3">
        {languages.map((tag, index) => (
          <li key={tag} className="flex items-center gap-2">
            <Switch
              aria-label={languageName(tag)}
              checked={index === 0 || (kept ?? languages).includes(tag)}
              disabled={index === 0}
              onChange={(on) => void toggle(tag, on)}
            />
            {languageName(tag)}{" "}
            {index === 0 && <span className="text-caption text-fg-muted">({t("base")})</span>}
          </li>
        ))}
      </ul>
    </Section>
  );
}

function PriceListSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const markup = menu.loaded.data?.settings.markupPercent;
  const platformCurrency = row.listing.currency?.toUpperCase();
  // Lists in the venue's money or the platform's; the bound one even when it no longer is.
  const eligible = menu.lists.filter(
    (list) =>
      list.currency === undefined ||
      list.currency === menu.venueCurrency ||
      list.currency?.toUpperCase() === platformCurrency ||
      list.id === menu.boundId,
  );
  if (menu.lists.length === 0 && !menu.boundId) return null;
  async function choose(id: string) {
    try {
      await writeKeyed(venueSettings.intakePriceListBindings, menu.key, id === "" ? undefined : id);
      toast.success(t("price_list_saved"));
    } catch (error) {
      toast.error(t("price_list_failed"), { description: failureText(error) });
    }
  }
  return (
    <Section title={t("price_list")}>
      <Select
        className="w-72 max-w-full"
        aria-label={t("price_list")}
        disabled={markup !== undefined && !menu.boundId}
        options={[
          { value: "", label: t("base_prices") },
          ...eligible.map((list) => ({ value: list.id, label: list.name || list.id })),
        ]}
        value={menu.bound ? menu.bound.id : ""}
        onChange={(id) => void choose(id)}
      />
      {menu.boundId && !menu.bound && <Banner tone="warn">{t("list_gone")}</Banner>}
      {markup !== undefined && !menu.boundId && (
        <p className="text-caption">{t("markup_blocks", { percent: markup })}</p>
      )}
      {markup !== undefined && menu.bound && (
        <Banner tone="warn">{t("markup_and_list", { percent: markup })}</Banner>
      )}
      {menu.bound && (
        <p className="text-caption text-fg-muted">
          {menu.bound.currency && menu.bound.currency.toUpperCase() !== menu.venueCurrency.toUpperCase()
            ? t("price_list_foreign", { currency: menu.bound.currency })
            : t("price_list_hint")}
        </p>
      )}
    </Section>
  );
}

function LabelsSection({ row, menu }: { row: ListingRow; menu: Menu }) {
  const t = useMenuT(row);
  const labels = useT("tessaron.catalog");
  const platform = platformLabel(row.platform);
  const tags = labelTagsOf(row.listing.record);
  return (
    <Section title={t("labels_title", { platform })}>
      {!reportsLabelTags(row.listing.record) ? (
        <p className="text-caption text-fg-muted">{t("labels_unknown")}</p>
      ) : (
        <table className="w-full text-caption">
          <tbody>
            {LABEL_IDS.map((label) => {
              const tag = tags[label];
              return (
                <tr key={label} className="border-t">
                  <th scope="row" className="py-1 text-start font-normal">
                    {labels(`label_${label}`)}
                  </th>
                  <td className="text-fg-muted">{tag ?? t("no_badge")}</td>
                  <td className="w-16 text-end">
                    <Switch
                      aria-label={`${t("send")} ${labels(`label_${label}`)}`}
                      checked={tag !== undefined && !menu.labelsOff.includes(label)}
                      disabled={tag === undefined}
                      onChange={(on) =>
                        void writeKeyed(
                          venueSettings.intakePlatformLabels,
                          menu.key,
                          (() => {
                            const off = on
                              ? menu.labelsOff.filter((each) => each !== label)
                              : [...menu.labelsOff, label];
                            return off.length > 0 ? off : undefined;
                          })(),
                        ).catch((error) => toast.error(failureText(error)))
                      }
                    />
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </Section>
  );
}

export function MenuTab(props: MenuTabProps) {
  const t = useMenuT(props.row);
  const menu = useMenu(props);
  if (menu.loaded.error && !menu.loaded.data)
    return <ErrorState message={failureText(menu.loaded.error)} onRetry={() => void menu.loaded.refetch()} />;
  if (!menu.loaded.data) return <LoadingState label={t("loading")} />;
  const synced = menu.loaded.data.settings.menuMode === "synced";
  return (
    <div className="flex flex-col gap-5">
      <ModeSection row={props.row} menu={menu} />
      {synced ? (
        <>
          <LanguagesSection row={props.row} menu={menu} />
          <PriceListSection row={props.row} menu={menu} />
          <LabelsSection row={props.row} menu={menu} />
          <PublishSection row={props.row} menu={menu} />
        </>
      ) : (
        <ManualSection row={props.row} />
      )}
    </div>
  );
}
