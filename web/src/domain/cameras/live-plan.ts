// Whether this device plays live video, against which restreamer, and whether the master relays it.

export interface LivePlan {
  live: boolean;
  baseUrl?: string;
  hostsHere: boolean;
  relayed: boolean;
  /** Why not, when it is not live. */
  reason?: string;
}

export interface LivePlanInputs {
  restreamerUrl?: string;
  hostDeviceId?: string;
  /** This device, when its profile could be read. */
  device?: { id: string; role: string };
  /** Only asked for when a host is set; undefined when the list could not be read. */
  devices?: readonly { id: string; name: string }[];
}

export interface LivePlanTexts {
  runsOn(host: string): string;
  runsElsewhere(): string;
}

export function livePlan(
  { restreamerUrl, hostDeviceId, device, devices }: LivePlanInputs,
  texts: LivePlanTexts,
): LivePlan {
  if (restreamerUrl) return { live: true, baseUrl: restreamerUrl, hostsHere: false, relayed: false };
  const host = hostDeviceId
    ? devices === undefined
      ? { id: hostDeviceId }
      : devices.find((each) => each.id === hostDeviceId)
    : undefined;
  if (host) {
    if (host.id === device?.id) return { live: true, hostsHere: true, relayed: false };
    const name = "name" in host ? host.name : undefined;
    return {
      live: false,
      hostsHere: false,
      relayed: false,
      reason: name ? texts.runsOn(name) : texts.runsElsewhere(),
    };
  }
  if (device?.role === "master") return { live: true, hostsHere: true, relayed: false };
  return { live: true, hostsHere: false, relayed: true };
}
