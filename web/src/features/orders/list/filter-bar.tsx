import { UserRound, X } from "lucide-react";
import { fieldOf } from "@/domain/binding";
import { useBusinessDate } from "@/domain/business-date";
import { useSignedInStaff } from "@/domain/session";
import { staffQuery } from "@/domain/staff";
import { useT } from "@/i18n";
import type { OrderListRow } from "@/native/bindings.gen";
import { useNative } from "@/native/query";
import { Chip, DateRangeField, PageToolbar, SearchField, Select } from "@/ui";
import { type OrderFilter, PERIODS, rangeOf } from "./filter";
import { useOrders } from "./use-orders";

interface FilterBarProps {
  filter: OrderFilter;
  onChange(change: Partial<OrderFilter>): void;
  openOrders: OrderListRow[];
}

export function FilterBar({ filter, onChange, openOrders }: FilterBarProps) {
  const t = useT("tessaron.orders");
  const today = useBusinessDate();
  const myId = useSignedInStaff()?.id;
  const staff = useNative(staffQuery).data?.filter(({ active }) => active) ?? [];
  const showsMine = filter.serverId === myId;

  return (
    <PageToolbar>
      <SearchField
        className="min-w-44 flex-1 basis-56"
        placeholder={t("search")}
        {...fieldOf(filter, onChange, "text")}
      />
      <Select
        className="w-40 narrow:w-32 narrow:grow"
        aria-label={t("period")}
        options={PERIODS.map((period) => ({ value: period, label: t(`period_${period}`) }))}
        {...fieldOf(filter, onChange, "period")}
      />
      {filter.period === "custom" && today && (
        <DateRangeField
          className="w-68"
          aria-label={t("period_custom")}
          max={today}
          value={rangeOf(filter, today)}
          onChange={(customRange) => onChange({ customRange })}
        />
      )}
      <Select
        className="w-40 narrow:w-32 narrow:grow"
        aria-label={t("server")}
        options={[
          { value: "", label: t("any_server") },
          ...staff.map(({ id, name }) => ({ value: id, label: name })),
        ]}
        value={filter.serverId ?? ""}
        onChange={(serverId) => onChange({ serverId: serverId || undefined })}
      />
      <Chip
        selected={filter.openOnly}
        count={openOrders.length}
        onClick={() => onChange({ openOnly: !filter.openOnly })}
      >
        {t("open_only")}
      </Chip>
      <Chip
        selected={showsMine}
        count={openOrders.filter((order) => order.servedByStaffId === myId).length}
        onClick={() => onChange({ serverId: showsMine ? undefined : myId })}
      >
        {t("mine")}
      </Chip>
      {filter.customerId && (
        <CustomerChip filter={filter} onClear={() => onChange({ customerId: undefined })} />
      )}
    </PageToolbar>
  );
}

function CustomerChip({ filter, onClear }: { filter: OrderFilter; onClear(): void }) {
  const t = useT("tessaron.orders");
  const name = useOrders(filter).data?.rows[0]?.customerDisplayName;
  return (
    <Chip selected icon={UserRound} onClick={onClear}>
      {name ?? t("one_customer")}
      <X />
    </Chip>
  );
}
