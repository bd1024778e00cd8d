// What a stream description says of its video: the codec, and the picture's size when the camera names it.

export interface VideoDescription {
  codec?: string;
  dimensions?: string;
}

function codecName(encoding: string): string {
  const lower = encoding.toLowerCase();
  if (lower === "h264") return "H.264";
  if (lower === "h265" || lower === "hevc") return "H.265";
  return encoding;
}

export function describeVideo(sdp: string): VideoDescription {
  const found: VideoDescription = {};
  let inVideo = false;
  let payload: string | undefined;
  for (const line of sdp.split(/\r?\n/)) {
    if (line.startsWith("m=")) {
      inVideo = line.startsWith("m=video");
      payload = line.split(/\s+/)[3];
      continue;
    }
    if (!inVideo) continue;
    const rtpmap = /^a=rtpmap:(\d+)\s+([^/\s]+)/.exec(line);
    if (rtpmap?.[2] && (payload === undefined || rtpmap[1] === payload)) found.codec = codecName(rtpmap[2]);
    const size = /^a=x-dimensions[:=]\s*(\d+)\s*,\s*(\d+)/.exec(line);
    if (size) found.dimensions = `${size[1]}×${size[2]}`;
  }
  return found;
}
