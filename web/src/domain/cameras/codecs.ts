// What a media socket is told this web view can play.

const MSE_CODECS = [
  "avc1.640029",
  "avc1.64002A",
  "avc1.640033",
  "avc1.42E01E",
  "hvc1.1.6.L153.B0",
  "mp4a.40.2",
  "opus",
] as const;

/** The comma-joined codecs that `playable` accepts as video/mp4, in the order above. */
export function mseCodecs(playable: (type: string) => boolean): string {
  return MSE_CODECS.filter((codec) => playable(`video/mp4; codecs="${codec}"`)).join(",");
}

export type Transport = "webrtc" | "mse";

/** WebRTC where the web view has peer connections, else MSE where it has media sources with a type check. */
export function chooseTransport(scope: {
  RTCPeerConnection?: unknown;
  MediaSource?: { isTypeSupported?: unknown };
}): Transport | undefined {
  if (typeof scope.RTCPeerConnection === "function") return "webrtc";
  if (scope.MediaSource && typeof scope.MediaSource.isTypeSupported === "function") return "mse";
  return undefined;
}
