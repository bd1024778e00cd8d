import { Trash2 } from "lucide-react";
import { useState } from "react";
import { isSupportedCurrency } from "@/domain/currencies";
import { failureText } from "@/domain/failures";
import { type PriceList, priceLists, savePriceLists } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { Banner, Button, confirm, Field, Input, Modal } from "@/ui";
import { priceListProblems } from "../problems";

/** Makes a new list or, given one, renames it and changes its adjustment. */
export function PriceListDialog({ list, onClose }: { list: PriceList | undefined; onClose(): void }) {
  const t = useT("tessaron.catalog.price_lists");
  const { lists } = useSetting(priceLists);
  const venueCurrency = useSetting(venue.currency);
  const [name, setName] = useState(list?.name ?? "");
  const [code, setCode] = useState(list?.currency ?? "");
  const [percent, setPercent] = useState(list?.adjustBp ? String(list.adjustBp / 100) : "");
  const [problem, setProblem] = useState<string>();
  const [busy, setBusy] = useState(false);
  const currency = code === "" || code === venueCurrency ? undefined : code;

  async function store(changed: PriceList[]) {
    const [first] = priceListProblems(changed);
    if (first) return setProblem(first);
    setBusy(true);
    await savePriceLists(changed).then(onClose, (error) =>
      setProblem(t("save_failed", { error: failureText(error) })),
    );
    setBusy(false);
  }

  function save() {
    const adjustBp = currency ? 0 : Math.round(Number(percent.replace(",", ".")) * 100);
    if (currency && !isSupportedCurrency(currency)) return setProblem(t("bad_currency"));
    if (!Number.isFinite(adjustBp)) return setProblem(t("bad_adjust"));
    const saved = {
      id: crypto.randomUUID(),
      prices: {},
      ...list,
      name: name.trim(),
      currency,
      adjustBp: adjustBp || undefined,
    };
    return store(list ? lists.map((each) => (each.id === list.id ? saved : each)) : [...lists, saved]);
  }

  async function remove() {
    const question = { title: t("delete_title", { name: list?.name }), description: t("delete_body") };
    if (await confirm({ ...question, confirmLabel: t("delete"), destructive: true }))
      await store(lists.filter(({ id }) => id !== list?.id));
  }

  const footer = (
    <>
      {list && (
        <Button variant="ghost" icon={Trash2} className="me-auto" disabled={busy} onClick={remove}>
          {t("delete")}
        </Button>
      )}
      <Button type="submit" busy={busy}>
        {t("save")}
      </Button>
    </>
  );
  return (
    <Modal
      title={list ? t("edit_title") : t("new_title")}
      description={t("edit_intro")}
      footer={footer}
      onClose={onClose}
      onSubmit={save}
    >
      <Field label={t("name_label")}>
        <Input value={name} onValueChange={setName} />
      </Field>
      {!list && (
        <Field label={t("currency_label")} hint={t("currency_hint")}>
          <Input
            maxLength={3}
            placeholder={venueCurrency}
            value={code}
            onValueChange={(typed) => setCode(typed.trim().toUpperCase())}
          />
        </Field>
      )}
      {currency ? (
        <Banner tone="neutral">{t("foreign_note")}</Banner>
      ) : (
        <Field label={t("adjust_label")} hint={t("adjust_hint")}>
          <Input suffix="%" placeholder="0" value={percent} onValueChange={setPercent} />
        </Field>
      )}
      {problem && <Banner tone="danger">{problem}</Banner>}
    </Modal>
  );
}
