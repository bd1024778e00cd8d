import { useState } from "react";
import { failureText } from "@/domain/failures";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { listings } from "@/services/intake/intake-service";
import type { ListingRow } from "@/services/intake/listing-status";
import { editMenu } from "@/services/order-bridge/menu-bridge";
import { readPlatformCatalog, readPlatformCategories } from "@/services/order-bridge/platform-catalog";
import { Button, confirm, Input, LoadingState, Section, toast } from "@/ui";
import { capability, useStoreWords } from "./menu";

/** The tab's words, in a store's own where it has them. */
const useMenuT = (row: ListingRow) => useStoreWords(row, useT("tessaron.delivery_menu"));

/** The platform's own categories, for a listing whose menu is kept on the platform. */
export function ManualSection({ row }: { row: ListingRow }) {
  const t = useMenuT(row);
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const [shown, setShown] = useState(false);
  const catalog = useNative(
    shown
      ? {
          key: ["delivery-menu-categories", row.bridgeVenueId, row.platform],
          read: () =>
            listings.call(row.bridgeVenueId, async (client) => ({
              items: (await readPlatformCatalog(client, row.platform)).items,
              categories: await readPlatformCategories(client, row.platform).catch(() => []),
            })),
        }
      : null,
  );
  if (capability(row, "supportsMenuAuthoring") !== true)
    return (
      <Section title={t("manual_title")}>
        <p className="text-caption text-fg-muted">{t("no_authoring")}</p>
      </Section>
    );
  async function edit(ops: Parameters<typeof editMenu>[2], done: string) {
    setBusy(true);
    try {
      await listings.call(row.bridgeVenueId, (client) => editMenu(client, row.platform, ops));
      toast.success(done);
      if (shown) await catalog.refetch();
    } catch (error) {
      toast.error(t("change_refused"), { description: failureText(error) });
    } finally {
      setBusy(false);
    }
  }
  const counts = new Map<string, number>(
    (catalog.data?.categories ?? []).map((category) => [category.name, 0]),
  );
  for (const item of catalog.data?.items ?? [])
    for (const category of item.categories) counts.set(category.name, (counts.get(category.name) ?? 0) + 1);
  return (
    <Section title={t("manual_title")} description={t("manual_hint")}>
      <div className="flex flex-wrap items-end gap-2">
        <Input
          className="w-72 max-w-full"
          aria-label={t("new_category")}
          placeholder={t("new_category")}
          value={name}
          onValueChange={setName}
        />
        <Button
          variant="outline"
          busy={busy}
          disabled={name.trim() === ""}
          onClick={() =>
            void edit([{ op: "upsertCategory", path: [name.trim()] }], t("category_added")).then(() =>
              setName(""),
            )
          }
        >
          {t("add_category")}
        </Button>
        <Button variant="ghost" onClick={() => setShown(true)}>
          {t("show_categories")}
        </Button>
      </div>
      {shown &&
        (catalog.isLoading ? (
          <LoadingState />
        ) : counts.size === 0 ? (
          <p className="text-caption text-fg-muted">{t("no_categories")}</p>
        ) : (
          <>
            <p className="text-caption text-fg-muted">{t("categories_now")}</p>
            <ul className="divide-y rounded-xl border bg-surface">
              {[...counts].map(([category, count]) => (
                <li key={category} className="flex items-center gap-3 px-4 py-2">
                  <span className="flex-1">{category}</span>
                  <span className="text-caption text-fg-muted">{t("category_items", { count })}</span>
                  {count === 0 && (
                    <Button
                      size="sm"
                      variant="ghost"
                      onClick={() =>
                        void confirm({ title: t("delete_category"), destructive: true }).then((sure) => {
                          if (sure)
                            void edit([{ op: "deleteCategory", path: [category] }], t("category_removed"));
                        })
                      }
                    >
                      {t("delete")}
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          </>
        ))}
    </Section>
  );
}
