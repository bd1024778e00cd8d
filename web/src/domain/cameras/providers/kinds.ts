// What the settings page shows of each kind of camera source: its name, its summary, its fields and what it
// must have before it can be tested. The order is the order of the kind menu.

import type { CameraProvider } from "../settings";

export interface ProviderField {
  key: string;
  labelKey: string;
  helpKey?: string;
  secret?: boolean;
  optional?: boolean;
}

export interface ProviderKind {
  type: "unifi" | "rtsp";
  labelKey: string;
  summaryKey: string;
  listsCameras: boolean;
  fields: ProviderField[];
  tlsLabelKey: string;
}

const text = (key: string) => `tessaron.cameras.${key}`;

export const PROVIDER_KINDS: readonly ProviderKind[] = [
  {
    type: "unifi",
    labelKey: text("type_unifi"),
    summaryKey: text("type_unifi_summary"),
    listsCameras: true,
    fields: [
      { key: "host", labelKey: text("field_host") },
      { key: "apiKey", labelKey: text("field_api_key"), helpKey: text("field_api_key_help"), secret: true },
    ],
    tlsLabelKey: text("tls_unifi"),
  },
  {
    type: "rtsp",
    labelKey: text("type_rtsp"),
    summaryKey: text("type_rtsp_summary"),
    listsCameras: false,
    fields: [
      { key: "url", labelKey: text("field_url"), helpKey: text("field_url_help") },
      { key: "username", labelKey: text("field_username"), optional: true },
      { key: "password", labelKey: text("field_password"), secret: true, optional: true },
      {
        key: "snapshotUrl",
        labelKey: text("field_snapshot_url"),
        helpKey: text("field_snapshot_url_help"),
        optional: true,
      },
    ],
    tlsLabelKey: text("tls_rtsp"),
  },
];

export const providerKind = (type: string) => PROVIDER_KINDS.find((kind) => kind.type === type);

export const fieldValue = (provider: CameraProvider, key: string) =>
  (key === "host" ? provider.host : provider.settings[key]) ?? "";

/** The fields that must be filled before the provider can be tested. */
export function missingFields(provider: CameraProvider): ProviderField[] {
  return (providerKind(provider.type)?.fields ?? []).filter(
    (field) => !field.optional && !field.secret && fieldValue(provider, field.key).trim() === "",
  );
}
