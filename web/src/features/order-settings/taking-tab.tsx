import { useState } from "react";
import { toggleOf } from "@/domain/binding";
import { useSeating } from "@/domain/floor";
import { asInteger } from "@/domain/json-readers";
import { useModule } from "@/domain/modules";
import { ORDER_TYPES, startingType } from "@/domain/orders/settings";
import { charges } from "@/domain/pricing/charges";
import { useSetting } from "@/domain/settings";
import { useT } from "@/i18n";
import { PageLink } from "@/parts/page-link";
import { Checkboxes, FormRow, FormSection, Input, ListRow, Segmented, SwitchRow } from "@/ui";
import { NoteButtons } from "./note-buttons";
import type { TabProps } from "./orders-settings";

const LONGEST_RETURN_WINDOW_DAYS = 3650;

function useSeatingKey(offersDineIn: boolean): string {
  const hasFloor = useModule("floor");
  const hasTables = useSeating().length > 0;
  if (!offersDineIn) return "seating_no_dine_in";
  if (hasTables) return "seating_tables";
  return hasFloor ? "seating_no_tables_yet" : "seating_counter";
}

function OrderTypes({ draft: { types, defaultType }, patch }: TabProps) {
  const t = useT("tessaron.orders_settings");
  const typeName = useT("tessaron.order_type");
  const platformsStillDeliver = useModule("delivery") && !types.includes("delivery");
  const seatingKey = useSeatingKey(types.includes("dine_in"));

  const options = ORDER_TYPES.map((type) => {
    const isLast = types.length === 1 && types.includes(type);
    return {
      value: type,
      label: typeName(type),
      hint: isLast ? t("last_type") : undefined,
      disabled: isLast,
    };
  });

  return (
    <FormSection title={t("types")} description={t("types_hint")}>
      <Checkboxes
        className="flex flex-wrap gap-x-10"
        options={options}
        value={types}
        onChange={(offered) => patch({ types: offered, defaultType: startingType(offered, defaultType) })}
      />
      {types.length === 1 ? (
        <p className="text-caption text-fg-muted">
          {t(`only_${types[0]}`)} {t("only_after")}
        </p>
      ) : (
        <FormRow label={t("opens_on")} hint={t("opens_on_hint")}>
          <Segmented
            options={types.map((value) => ({ value, label: typeName(value) }))}
            value={startingType(types, defaultType)}
            onChange={(type) => patch({ defaultType: type })}
          />
        </FormRow>
      )}
      {platformsStillDeliver && (
        <ListRow
          title={t("platforms")}
          description={t("platforms_hint")}
          trailing={<PageLink page="delivery">{t("open_delivery")}</PageLink>}
        />
      )}
      <ListRow
        title={t("seating")}
        description={t(seatingKey)}
        trailing={<PageLink page="floor">{t("open_floor")}</PageLink>}
      />
    </FormSection>
  );
}

function ReturnWindow({ draft, patch }: TabProps) {
  const t = useT("tessaron.orders_settings");
  const [typed, setTyped] = useState<string>();

  function type(text: string) {
    const digits = text.replace(/\D/g, "");
    const days = asInteger(Number(digits), 1, LONGEST_RETURN_WINDOW_DAYS);
    setTyped(digits);
    if (days) patch({ returnWindowDays: days });
  }

  return (
    <FormSection>
      <FormRow label={t("return_window")} hint={t("return_window_hint")}>
        <Input
          className="w-32"
          inputMode="numeric"
          suffix={t("days")}
          value={typed ?? draft.returnWindowDays}
          onValueChange={type}
          onBlur={() => setTyped(undefined)}
        />
      </FormRow>
    </FormSection>
  );
}

export function TakingTab(props: TabProps) {
  const t = useT("tessaron.orders_settings");
  const { draft, patch } = props;
  const chargesPerGuest = useSetting(charges).some(({ basis }) => basis === "fixed_per_guest");

  return (
    <>
      <OrderTypes {...props} />
      <FormSection title={t("starting")}>
        <SwitchRow
          label={t("ask_name")}
          hint={t("ask_name_irreversible")}
          {...toggleOf(draft, patch, "askCustomerName")}
        />
        {draft.types.includes("dine_in") && (
          <SwitchRow
            label={t("ask_guests")}
            hint={!draft.askGuestCount && chargesPerGuest ? t("ask_guests_off_charge") : t("ask_guests_hint")}
            {...toggleOf(draft, patch, "askGuestCount")}
          />
        )}
      </FormSection>
      <FormSection title={t("notes")}>
        <SwitchRow
          label={t("order_note")}
          hint={t("order_note_hint")}
          {...toggleOf(draft, patch, "orderNote")}
        />
        <NoteButtons stored={draft.noteBlocks} onChange={(noteBlocks) => patch({ noteBlocks })} />
      </FormSection>
      <ReturnWindow {...props} />
    </>
  );
}
