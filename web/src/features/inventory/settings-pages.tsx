// Settings → Inventory and Settings → Costing. Every change is written as it is made.

import { X } from "lucide-react";
import { useState } from "react";
import { failureText } from "@/domain/failures";
import { useModule } from "@/domain/modules";
import { useCan } from "@/domain/session";
import { change, type Setting, saveSettings, useSetting } from "@/domain/settings";
import { usePageAccess } from "@/domain/settings-page";
import { deliveryFields } from "@/domain/stock";
import { useT } from "@/i18n";
import { NameAdder } from "@/parts/name-adder";
import {
  Banner,
  Checkboxes,
  confirm,
  FormRow,
  FormSection,
  IconButton,
  optionsOf,
  Select,
  SwitchRow,
  toast,
} from "@/ui";
import { costingOn, costingPolicy, inventoryOn, locationList, locationsOn, recipesOn } from "./settings";

const FIELDS = ["cost", "lot", "expiry"] as const;

/** A setting written as it is touched. A failed write says so and shows again what is stored. */
function useInstantSetting<T>(setting: Setting<T>, failed: string) {
  const stored = useSetting(setting);
  const [pending, setPending] = useState<{ value: T }>();
  async function set(value: T) {
    const mine = { value };
    setPending(mine);
    try {
      await saveSettings(change(setting, value));
    } catch (error) {
      toast.error(failed, { description: failureText(error) });
    }
    setPending((latest) => (latest === mine ? undefined : latest));
  }
  return [pending ? pending.value : stored, set] as const;
}

export function InventoryPage() {
  const t = useT("tessaron.inventory.settings");
  const failed = t("save_failed");
  const { viewOnly } = usePageAccess();
  const [enabled, setEnabled] = useInstantSetting(inventoryOn, failed);
  const [fields, setFields] = useInstantSetting(deliveryFields, failed);
  const [locations, setLocations] = useInstantSetting(locationsOn, failed);
  const [recipes, setRecipes] = useInstantSetting(recipesOn, failed);

  return (
    <>
      <FormSection>
        <SwitchRow
          label={t("enabled")}
          hint={t("enabled_hint")}
          checked={enabled}
          disabled={viewOnly}
          onChange={setEnabled}
        />
      </FormSection>
      {enabled && (
        <>
          <FormSection title={t("fields_title")} description={t("fields_hint")}>
            <FormRow label={t("fields")}>
              <Checkboxes
                className="flex flex-wrap gap-x-5 gap-y-2"
                options={optionsOf(FIELDS, (field) => t(`field_${field}`))}
                value={fields}
                disabled={viewOnly}
                onChange={setFields}
              />
            </FormRow>
          </FormSection>
          <FormSection>
            <SwitchRow
              label={t("locations")}
              hint={t("locations_hint")}
              checked={locations}
              disabled={viewOnly}
              onChange={setLocations}
            />
            <SwitchRow
              label={t("recipes")}
              hint={t("recipes_hint")}
              checked={recipes}
              disabled={viewOnly}
              onChange={setRecipes}
            />
          </FormSection>
          {locations && <LocationList viewOnly={viewOnly} />}
        </>
      )}
    </>
  );
}

function LocationList({ viewOnly }: { viewOnly: boolean }) {
  const t = useT("tessaron.inventory.settings");
  const [places, setPlaces] = useInstantSetting(locationList, t("save_failed"));

  async function remove(place: string) {
    const question = {
      title: t("remove_location_question", { place }),
      confirmLabel: t("remove_location"),
      destructive: true,
    };
    if (await confirm(question)) await setPlaces(places.filter((each) => each !== place));
  }

  return (
    <FormSection title={t("location_list")} description={t("location_list_hint")}>
      {places.map((place) => (
        <div key={place} className="flex items-center gap-3 px-4 py-2">
          <span className="flex-1">{place}</span>
          {!viewOnly && (
            <IconButton icon={X} label={t("remove_location_of", { place })} onClick={() => remove(place)} />
          )}
        </div>
      ))}
      {!viewOnly && (
        <NameAdder
          className="flex items-center gap-2 px-4 py-3"
          label={t("new_location")}
          addLabel={t("add_location")}
          limit={32}
          ready={(name) => name !== "" && !places.includes(name)}
          onAdd={(name) => setPlaces([...places, name])}
        />
      )}
    </FormSection>
  );
}

export function CostingPage() {
  const t = useT("tessaron.costing.settings");
  const failed = t("save_failed");
  const { viewOnly } = usePageAccess();
  const inventory = useModule("inventory");
  const mayPrice = useCan("costing.write");
  const [enabled, setEnabled] = useInstantSetting(costingOn, failed);
  const [policy, setPolicy] = useInstantSetting(costingPolicy, failed);

  return (
    <>
      <FormSection>
        <SwitchRow
          label={t("enabled")}
          hint={inventory ? t("enabled_hint") : t("needs_inventory")}
          checked={enabled}
          disabled={viewOnly || (!enabled && !inventory)}
          onChange={setEnabled}
        />
      </FormSection>
      {enabled && (
        <FormSection>
          <FormRow label={t("policy")} hint={t("policy_hint")}>
            <Select
              className="w-80 narrow:w-full"
              value={policy}
              disabled={viewOnly || !mayPrice}
              onChange={setPolicy}
              options={optionsOf(["last", "average"], (kind) => t(`policy_${kind}`))}
            />
          </FormRow>
        </FormSection>
      )}
      {enabled && !mayPrice && <Banner tone="neutral">{t("policy_not_yours")}</Banner>}
    </>
  );
}
