import { useT } from "@/i18n";
import { SearchField } from "@/ui";

/** The search of the online orders by code, id, customer or order number: the board's and the history's. */
export function OrderSearch({ value, onChange }: { value: string; onChange(search: string): void }) {
  const t = useT("tessaron.delivery");
  return (
    <SearchField className="w-72 narrow:w-full" placeholder={t("search")} value={value} onChange={onChange} />
  );
}
