import { useId } from "react";
import { useMoney, useMoneyFormat } from "@/domain/money";
import { listedPrice, type PriceList, priceLists } from "@/domain/pricing/price-lists";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { Input, type InputProps, Section, Table, TableCell, TableHead, TableRow } from "@/ui";
import { amountComplaint, amountText, digitsOf, isNoAmount, type TabProps, typedAmount } from "./item-form";

interface AmountBoxProps extends Omit<InputProps, "value" | "onChange"> {
  text: string;
  digits?: number;
  onChange(text: string): void;
}

/** Leaving it tidies an amount, and leaves anything else as it was typed. */
export function AmountBox({ text, digits, onChange, ...input }: AmountBoxProps) {
  const minor = typedAmount(text, digits);
  const tidy = minor === undefined ? text : amountText(minor, digits);
  return (
    <Input
      inputMode="decimal"
      className="w-28 text-end tabular-nums @max-lg:w-22"
      aria-invalid={text.trim() !== "" && minor === undefined}
      value={text}
      onValueChange={onChange}
      onBlur={() => tidy !== text && onChange(tidy)}
      {...input}
    />
  );
}

interface PriceRowProps {
  /** Nothing for the base price. */
  list?: PriceList;
  text: string;
  /** What it sells at while the box is empty. */
  otherwise: string;
  autoFocus?: boolean;
  onChange(text: string): void;
}

function PriceRow({ list, otherwise, ...box }: PriceRowProps) {
  const t = useT("tessaron.catalog");
  const money = useMoney();
  const { currency } = useMoneyFormat();
  const minor = typedAmount(box.text, digitsOf(list));
  const complaintId = useId();
  const row = (
    <TableRow>
      <TableCell className="font-semibold @lg:min-w-32">{list?.name ?? t("price_lists.base_name")}</TableCell>
      <TableCell className="text-fg-muted @max-lg:hidden">{list?.currency ?? currency}</TableCell>
      <TableCell className="w-0">
        <AmountBox
          aria-label={list?.name ?? t("field_price")}
          aria-describedby={isNoAmount(box.text, list) ? complaintId : undefined}
          digits={digitsOf(list)}
          {...box}
        />
      </TableCell>
      <TableCell className="text-end tabular-nums">
        {minor !== undefined && <span className="whitespace-nowrap font-semibold">{money(minor, list)}</span>}
        {minor === undefined && (
          <span className="text-caption text-fg-muted">{box.text.trim() ? "—" : otherwise}</span>
        )}
      </TableCell>
    </TableRow>
  );
  if (!isNoAmount(box.text, list)) return row;
  // Under its box, across the table: the price column is too narrow for a sentence.
  return (
    <>
      {row}
      <tr>
        <td
          id={complaintId}
          colSpan={4}
          role="alert"
          className="px-4 pb-2 text-caption text-status-danger-fg"
        >
          {amountComplaint(list ? "toast_bad_list_price" : "toast_bad_price", list)}
        </td>
      </tr>
    </>
  );
}

export function PriceTable({ form, edit }: TabProps) {
  const t = useT("tessaron.catalog");
  const money = useMoney();
  const { currency } = useMoneyFormat();
  const { lists } = useSetting(priceLists);
  const baseMinor = typedAmount(form.price);

  function withoutOwnPrice(list: PriceList) {
    if ((list.currency ?? currency) !== currency)
      return t("price_list_row_absent_foreign", { currency: list.currency });
    if (baseMinor === undefined) return t("price_list_row_absent");
    const amount = money(listedPrice({ ...list, prices: {} }, form.item.id, baseMinor));
    return t("price_list_row_falls_through", { amount });
  }

  return (
    <Section description={lists.length > 0 ? `${t("price_hint")} ${t("price_lists_hint")}` : t("price_hint")}>
      <Table className="@max-lg:[&_:is(td,th)]:px-2">
        <thead>
          <tr>
            <TableHead>{t("price_list_col_list")}</TableHead>
            <TableHead className="@max-lg:hidden">{t("price_list_col_currency")}</TableHead>
            <TableHead numeric>{t("price_list_col_price")}</TableHead>
            <TableHead numeric>{t("price_list_col_sells_at")}</TableHead>
          </tr>
        </thead>
        <tbody>
          <PriceRow
            text={form.price}
            otherwise="—"
            autoFocus={!form.price}
            onChange={(price) => edit({ price })}
          />
          {lists.map((list) => (
            <PriceRow
              key={list.id}
              list={list}
              text={form.listPrices[list.id] ?? ""}
              otherwise={withoutOwnPrice(list)}
              onChange={(text) => edit({ listPrices: { ...form.listPrices, [list.id]: text } })}
            />
          ))}
        </tbody>
      </Table>
    </Section>
  );
}
