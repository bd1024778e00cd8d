// Whether this device plays live video, and how: from a restreamer the venue runs, as the host of live video,
// or relayed through the master; otherwise it shows pictures only.

export interface LivePlan {
  live: boolean;
  baseUrl?: string;
  hostsHere: boolean;
  relayed: boolean;
  /** Why there is no live video here, as a text key and its values. */
  reason?: { key: string; values?: Record<string, string> };
}

export interface LivePlanFacts {
  restreamerUrl?: string;
  hostDeviceId?: string;
  /** This device, or none when its profile could not be read. */
  device?: { id?: string; role: string };
  /** The venue's devices; none when the list could not be read. */
  devices?: readonly { id: string; name: string }[];
}

export function livePlan({ restreamerUrl, hostDeviceId, device, devices }: LivePlanFacts): LivePlan {
  if (restreamerUrl) return { live: true, baseUrl: restreamerUrl, hostsHere: false, relayed: false };
  const host = hostDeviceId ? devices?.find((each) => each.id === hostDeviceId) : undefined;
  if (hostDeviceId && (devices === undefined || host)) {
    if (device?.id === hostDeviceId) return { live: true, hostsHere: true, relayed: false };
    const name = host?.name.trim();
    return {
      live: false,
      hostsHere: false,
      relayed: false,
      reason: name
        ? { key: "tessaron.cameras.video_runs_on", values: { host: name } }
        : { key: "tessaron.cameras.video_runs_elsewhere" },
    };
  }
  const isMaster = device?.role === "master";
  return { live: true, hostsHere: isMaster, relayed: !isMaster };
}
