// One printer's form: its name, how it is reached, what it prints, its roll and the device that drives it.

import { useState } from "react";
import { fieldOf } from "@/domain/binding";
import { deviceId, deviceRole, shownDeviceName } from "@/domain/device";
import { isModuleOn } from "@/domain/modules";
import { connectedDevicesQuery, pairedDevicesQuery } from "@/domain/network";
import { sheetFor } from "@/domain/printing/pdf";
import {
  DEFAULT_PORT,
  MASTER_OWNER,
  PAPER_WIDTHS,
  PRINTER_ROLES,
  type Printer,
  SHEETS,
  TRANSPORTS,
} from "@/domain/printing/printers";
import { getSetting } from "@/domain/settings";
import { venue } from "@/domain/venue/settings";
import { useT } from "@/i18n";
import { useNative } from "@/native/query";
import { Badge, Button, Checkboxes, Field, Input, Modal, RadioCards, Select, SubmitActions } from "@/ui";
import {
  type AddressProblem,
  type FoundPrinter,
  hex4,
  parseUsbId,
  readNetworkAddress,
  readPort,
} from "./printer-setup";

/** The sheet of an office printer that names none, by the venue's country. */
const countrySheet = () => sheetFor(undefined, getSetting(venue.country));

const ENCODING_CHOICES = ["ascii", "translit", "utf8", "cp852"] as const;
const CUT_FEEDS = [2, 3, 4, 5, 6, 7, 8];

/** The devices that may drive a printer, with the one already chosen even when it has left. */
export function useOwnerOptions(chosen: string) {
  const t = useT("tessaron.printers");
  const anyText = useT();
  const devices = useNative(pairedDevicesQuery).data ?? [];
  const kiosks = isModuleOn("kiosk");
  const options = [{ value: MASTER_OWNER, label: anyText("tessaron.devices.owner_master") }];
  for (const device of devices) {
    if (device.role === "kiosk" && !kiosks && device.id !== chosen) continue;
    const here = device.id === deviceId() ? t("this_device") : "";
    const master = device.role === "master" ? t("master_today") : "";
    options.push({ value: device.id, label: `${shownDeviceName(device)}${here}${master}` });
  }
  if (!options.some(({ value }) => value === chosen))
    options.push({ value: chosen, label: t("no_longer_paired", { id: chosen }) });
  return options;
}

/** Whether the device that drives a printer is reachable from here now; undefined while that is unknown. */
export function useOwnerReachable(owner: string): boolean | undefined {
  const isMaster = deviceRole() === "master";
  const connected = useNative(isMaster ? connectedDevicesQuery : null).data;
  if (owner === MASTER_OWNER || owner === deviceId())
    return isMaster || owner === deviceId() ? true : undefined;
  return connected ? connected.some((device) => device.deviceId === owner) : undefined;
}

interface EditorProps {
  printer: Printer;
  isNew: boolean;
  found: FoundPrinter[];
  onRescan(): void;
  onSave(printer: Printer): Promise<boolean>;
  onClose(): void;
}

/**
 * A USB id typed in hex: the box keeps the text as typed, and the draft gets the id it reads as, or none. The
 * second is for showing an id picked elsewhere.
 */
function useUsbIdInput(id: number | undefined, onId: (id: number | undefined) => void) {
  const [text, setText] = useState(id === undefined ? "" : hex4(id));
  const input = {
    value: text,
    onValueChange(typed: string) {
      setText(typed);
      onId(parseUsbId(typed));
    },
  };
  return [input, (shown: number) => setText(hex4(shown))] as const;
}

export function PrinterEditor({ printer, isNew, found, onRescan, onSave, onClose }: EditorProps) {
  const t = useT("tessaron.printers");
  const [draft, setDraft] = useState(printer);
  const [saving, setSaving] = useState(false);
  const [nameError, setNameError] = useState<string>();
  const [portText, setPortText] = useState(String(printer.port ?? DEFAULT_PORT));
  const [addressProblem, setAddressProblem] = useState<AddressProblem>();
  const patch = (changes: Partial<Printer>) => setDraft((current) => ({ ...current, ...changes }));
  const foundUsb = found.filter(({ transport }) => transport === "usb");
  const foundQueues = found.filter(({ transport }) => transport === "local");
  const [typingIds, setTypingIds] = useState(
    () =>
      printer.vendorId !== undefined &&
      !foundUsb.some((usb) => usb.vendorId === printer.vendorId && usb.productId === printer.productId),
  );
  const [vendorInput, showVendor] = useUsbIdInput(draft.vendorId, (vendorId) => patch({ vendorId }));
  const [productInput, showProduct] = useUsbIdInput(draft.productId, (productId) => patch({ productId }));
  const isOffice = draft.transport === "document";
  const owners = useOwnerOptions(draft.ownerDeviceId);
  const reachable = useOwnerReachable(draft.ownerDeviceId);

  async function save() {
    if (!draft.name.trim()) return setNameError(t("name_first"));
    const clean: Printer = { ...draft, name: draft.name.trim(), address: draft.address?.trim() || undefined };
    if (clean.transport === "network") {
      // A printer may wait for its address, but one that is typed has to be one that can be reached.
      const typed = readNetworkAddress(clean.address ?? "", portText);
      const port = readPort(portText);
      if (!("problem" in typed)) Object.assign(clean, { address: typed.host, port: typed.port });
      else if (typed.problem.key !== "host_blank") return setAddressProblem(typed.problem);
      else if (port === undefined) return setAddressProblem({ field: "port", key: "port_bad" });
      else clean.port = port;
    }
    setSaving(true);
    if (clean.transport !== "network") delete clean.port;
    if (clean.transport !== "usb") {
      delete clean.vendorId;
      delete clean.productId;
    }
    if (clean.transport === "document") clean.sheet = clean.sheet ?? countrySheet();
    else delete clean.sheet;
    const saved = await onSave(clean);
    setSaving(false);
    if (saved) onClose();
  }

  const problemText = (about: AddressProblem["field"]) =>
    addressProblem?.field === about ? t(addressProblem.key, addressProblem.values) : undefined;
  const usbChoice = foundUsb.find(
    (usb) => usb.vendorId === draft.vendorId && usb.productId === draft.productId,
  );
  const queueOptions = (withDefault: boolean) => [
    ...(withDefault ? [{ value: "", label: t("system_default") }] : []),
    ...foundQueues.map((queue) => ({
      value: queue.queue ?? "",
      label: `${queue.label}${queue.isDefault ? t("system_default_suffix") : ""}`,
    })),
  ];

  return (
    <Modal
      size="lg"
      title={isNew ? t("add") : t("edit_title", { name: printer.name })}
      onClose={onClose}
      onSubmit={save}
      footer={
        <SubmitActions
          label={isNew ? t("add_printer") : t("save_changes")}
          onCancel={onClose}
          busy={saving}
          disabled={!draft.name.trim()}
        />
      }
    >
      <div className="flex flex-col gap-4">
        <Field label={t("name")} hint={t("name_hint")} error={nameError}>
          <Input
            value={draft.name}
            placeholder={t("name_placeholder")}
            onValueChange={(name) => {
              setNameError(undefined);
              patch({ name });
            }}
          />
        </Field>
        <Field label={t("how_connected")}>
          <RadioCards
            value={draft.transport}
            onChange={(transport) =>
              patch({ transport, port: transport === "network" ? (draft.port ?? DEFAULT_PORT) : draft.port })
            }
            options={TRANSPORTS.map((transport) => ({
              value: transport,
              label: t(`transport_${transport}`),
              hint: t(`transport_${transport}_hint`),
            }))}
          />
        </Field>

        {draft.transport === "network" && (
          <div className="grid grid-cols-[1fr_8rem] gap-4 narrow:grid-cols-1">
            <Field label={t("host")} hint={t("host_hint")} error={problemText("host")}>
              <Input
                value={draft.address ?? ""}
                placeholder="192.168.1.50"
                onValueChange={(address) => {
                  setAddressProblem(undefined);
                  patch({ address });
                }}
              />
            </Field>
            <Field label={t("port")} hint={t("port_hint")} error={problemText("port")}>
              <Input
                inputMode="numeric"
                value={portText}
                placeholder={String(DEFAULT_PORT)}
                onValueChange={(typed) => {
                  setAddressProblem(undefined);
                  setPortText(typed);
                }}
              />
            </Field>
          </div>
        )}

        {draft.transport === "usb" &&
          (typingIds ? (
            <div className="flex flex-col gap-2">
              <div className="grid grid-cols-2 gap-4">
                <Field label={t("vendor_id")}>
                  <Input {...vendorInput} placeholder={t("usb_vendor_placeholder")} />
                </Field>
                <Field label={t("product_id")}>
                  <Input {...productInput} placeholder={t("usb_product_placeholder")} />
                </Field>
              </div>
              <Button variant="ghost" size="sm" className="self-start" onClick={() => setTypingIds(false)}>
                {t("pick_from_list")}
              </Button>
            </div>
          ) : (
            <Field
              label={t("pick_attached")}
              hint={foundUsb.length ? t("usb_some_hint") : t("usb_none_hint")}
            >
              <div className="flex flex-wrap gap-2">
                <Select
                  className="min-w-64 flex-1"
                  placeholder={t("choose_attached")}
                  value={usbChoice?.key}
                  options={foundUsb.map((usb) => ({ value: usb.key, label: `${usb.label} — ${usb.detail}` }))}
                  onChange={(key) => {
                    const chosen = foundUsb.find((usb) => usb.key === key);
                    if (!chosen) return;
                    patch({ vendorId: chosen.vendorId, productId: chosen.productId });
                    showVendor(chosen.vendorId ?? 0);
                    showProduct(chosen.productId ?? 0);
                  }}
                />
                <Button variant="outline" onClick={onRescan}>
                  {t("rescan")}
                </Button>
                <Button variant="ghost" onClick={() => setTypingIds(true)}>
                  {t("enter_ids")}
                </Button>
              </div>
            </Field>
          ))}

        {(draft.transport === "local" || isOffice) && (
          <div className="flex flex-col gap-4">
            {isOffice && <p className="text-caption text-fg-muted">{t("office_explainer")}</p>}
            {foundQueues.length > 0 && (
              <Field label={t("queue_pick")} hint={isOffice ? t("office_some_hint") : t("queue_some_hint")}>
                <Select
                  placeholder={t("choose_attached")}
                  value={
                    isOffice || foundQueues.some(({ queue }) => queue === draft.address)
                      ? (draft.address ?? "")
                      : undefined
                  }
                  options={queueOptions(isOffice)}
                  onChange={(address) => patch({ address })}
                />
              </Field>
            )}
            <Field
              label={t("queue_name")}
              hint={
                isOffice
                  ? `${foundQueues.length ? "" : `${t("office_none_hint")} `}${t("empty_is_default")}`
                  : foundQueues.length
                    ? undefined
                    : t("queue_none_hint")
              }
            >
              <Input
                value={draft.address ?? ""}
                placeholder={isOffice ? t("system_default") : undefined}
                onValueChange={(address) => patch({ address })}
              />
            </Field>
            {isOffice && (
              <Field label={t("sheet_label")} hint={t("sheet_hint")}>
                <Select
                  value={draft.sheet ?? countrySheet()}
                  options={SHEETS.map((sheet) => ({ value: sheet, label: t(`sheet_${sheet}`) }))}
                  onChange={(sheet) => patch({ sheet })}
                />
              </Field>
            )}
          </div>
        )}

        {!isOffice && (
          <>
            <Field
              label={t("what_it_prints")}
              hint={draft.roles.length ? t("more_than_one") : t("nothing_ticked")}
            >
              <Checkboxes
                className="flex flex-col gap-2"
                options={PRINTER_ROLES.map((role) => ({
                  value: role,
                  label: t(`role_${role}`),
                  hint: t(`role_${role}_hint`),
                }))}
                {...fieldOf(draft, patch, "roles")}
              />
            </Field>
            <div className="grid grid-cols-2 gap-4 narrow:grid-cols-1">
              <Field label={t("paper_width_label")}>
                <Select
                  options={PAPER_WIDTHS.map((width) => ({
                    value: width,
                    label: t(width === "80mm" ? "paper_80" : "paper_57"),
                  }))}
                  {...fieldOf(draft, patch, "paperWidth")}
                />
              </Field>
              <Field label={t("cut_feed")} hint={t("cut_feed_hint")}>
                <Select
                  options={CUT_FEEDS.map((lines) => ({
                    value: lines,
                    label: lines === 4 ? t("default_suffix", { value: lines }) : String(lines),
                  }))}
                  {...fieldOf(draft, patch, "cutFeedLines")}
                />
              </Field>
            </div>
            <Field label={t("character_set")} hint={t("character_set_hint")}>
              <Select
                options={[
                  ...ENCODING_CHOICES,
                  ...(printer.encoding === "translit-ka" ? (["translit-ka"] as const) : []),
                ].map((encoding) => ({
                  value: encoding,
                  label: t(`encoding_${encoding.replace("-", "_")}`),
                }))}
                {...fieldOf(draft, patch, "encoding")}
              />
            </Field>
          </>
        )}

        <Field label={t("driven_by")} hint={t("driven_by_hint")}>
          <div className="flex flex-wrap items-center gap-3">
            <Select
              className="min-w-64 flex-1"
              options={owners}
              {...fieldOf(draft, patch, "ownerDeviceId")}
            />
            {reachable !== undefined && (
              <Badge tone={reachable ? "ok" : "warn"} dot>
                {t(reachable ? "device_reachable" : "device_unreachable")}
              </Badge>
            )}
          </div>
        </Field>
      </div>
    </Modal>
  );
}
