// The two ways a live picture reaches the video element: fragmented MP4 over a WebSocket into a media
// source, or a peer connection. Each answers the function that tears it down.

import { mseCodecs } from "@/domain/cameras/codecs";

export interface PlayerEvents {
  /** The first picture is on its way: the view is live. */
  onLive(): void;
  /** The player has stopped for good, with the key of the text that says why. */
  onFail(reason: PlayerFailure): void;
}

export type PlayerFailure =
  "video_cannot_decode" | "video_connection_failed" | "video_connection_closed" | "video_connection_dropped";

const QUEUE_LIMIT = 60;
const QUEUE_KEEP = 30;

/** Cuts a queue that passed its limit back to its newest pieces, so a slow decoder falls no further behind. */
export function boundQueue<T>(queue: T[]): T[] {
  return queue.length > QUEUE_LIMIT ? queue.slice(-QUEUE_KEEP) : queue;
}

export function playMse(video: HTMLVideoElement, socketUrl: string, events: PlayerEvents): () => void {
  const source = new MediaSource();
  const objectUrl = URL.createObjectURL(source);
  video.src = objectUrl;
  const socket = new WebSocket(socketUrl);
  socket.binaryType = "arraybuffer";
  let buffer: SourceBuffer | undefined;
  let queue: ArrayBuffer[] = [];
  let live = false;
  let over = false;

  const fail = (reason: PlayerFailure) => {
    if (over) return;
    over = true;
    events.onFail(reason);
  };
  const feed = () => {
    if (!buffer || buffer.updating || queue.length === 0 || source.readyState !== "open") return;
    const piece = queue.shift() as ArrayBuffer;
    try {
      buffer.appendBuffer(piece);
    } catch {
      queue = [];
    }
  };

  socket.onopen = () => {
    socket.send(
      JSON.stringify({ type: "mse", value: mseCodecs((type) => MediaSource.isTypeSupported(type)) }),
    );
  };
  socket.onmessage = (message) => {
    if (typeof message.data === "string") {
      let said: { type?: unknown; value?: unknown };
      try {
        said = JSON.parse(message.data);
      } catch {
        return;
      }
      if (said.type !== "mse" || typeof said.value !== "string" || buffer || source.readyState !== "open")
        return;
      try {
        buffer = source.addSourceBuffer(said.value);
        buffer.mode = "segments";
        buffer.addEventListener("updateend", feed);
      } catch {
        fail("video_cannot_decode");
        return;
      }
      live = true;
      events.onLive();
      video.play().catch(() => {});
      return;
    }
    queue = boundQueue([...queue, message.data as ArrayBuffer]);
    feed();
  };
  socket.onerror = () => fail("video_connection_failed");
  // A socket that closes before the stream began never got going.
  socket.onclose = () => fail(live ? "video_connection_closed" : "video_connection_failed");

  return () => {
    over = true;
    socket.onopen = socket.onmessage = socket.onerror = socket.onclose = null;
    socket.close();
    video.removeAttribute("src");
    video.load();
    URL.revokeObjectURL(objectUrl);
  };
}

export interface WebRtcEvents extends PlayerEvents {
  /** The offer's answer, or a thrown failure. */
  exchange(offer: string): Promise<string>;
  /** The exchange failed before any picture came. */
  onRefused(error: unknown): void;
}

export function playWebRtc(video: HTMLVideoElement, events: WebRtcEvents): () => void {
  const peer = new RTCPeerConnection();
  let over = false;
  peer.addTransceiver("video", { direction: "recvonly" });
  peer.ontrack = (track) => {
    if (over) return;
    video.srcObject = track.streams[0] ?? new MediaStream([track.track]);
    events.onLive();
    video.play().catch(() => {});
  };
  peer.onconnectionstatechange = () => {
    if (!over && peer.connectionState === "failed") {
      over = true;
      events.onFail("video_connection_dropped");
    }
  };
  void (async () => {
    try {
      const offer = await peer.createOffer();
      await peer.setLocalDescription(offer);
      const answer = await events.exchange(offer.sdp ?? "");
      if (over) return;
      await peer.setRemoteDescription({ type: "answer", sdp: answer });
    } catch (error) {
      if (!over) {
        over = true;
        events.onRefused(error);
      }
    }
  })();
  return () => {
    over = true;
    peer.ontrack = peer.onconnectionstatechange = null;
    peer.close();
    video.srcObject = null;
  };
}
