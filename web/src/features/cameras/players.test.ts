import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type PlayerFailure, playMse } from "./players";

/** The media socket as the player sees it. */
class FakeSocket {
  static last: FakeSocket;
  sent: string[] = [];
  binaryType = "";
  onopen: (() => void) | null = null;
  onmessage: ((message: { data: unknown }) => void) | null = null;
  onerror: (() => void) | null = null;
  onclose: (() => void) | null = null;
  constructor(readonly url: string) {
    FakeSocket.last = this;
  }
  send(text: string) {
    this.sent.push(text);
  }
  close() {}
}

class FakeBuffer extends EventTarget {
  updating = false;
  mode = "";
  appended: ArrayBuffer[] = [];
  appendBuffer(piece: ArrayBuffer) {
    this.appended.push(piece);
    this.updating = true;
  }
  finish() {
    this.updating = false;
    this.dispatchEvent(new Event("updateend"));
  }
}

class FakeSource {
  static decodes = true;
  static last: FakeSource;
  readyState = "open";
  buffer?: FakeBuffer;
  constructor() {
    FakeSource.last = this;
  }
  static isTypeSupported = (type: string) => type.includes("avc1.42E01E");
  addSourceBuffer() {
    if (!FakeSource.decodes) throw new Error("NotSupportedError");
    this.buffer = new FakeBuffer();
    return this.buffer;
  }
}

function start() {
  const video = { play: vi.fn(async () => {}), removeAttribute: vi.fn(), load: vi.fn(), src: "" };
  const events = { onLive: vi.fn(), onFail: vi.fn<(reason: PlayerFailure) => void>() };
  const stop = playMse(video as unknown as HTMLVideoElement, "ws://127.0.0.1:1/api/ws?src=cam", events);
  const socket = FakeSocket.last;
  socket.onopen?.();
  return { socket, events, stop, video };
}

describe("live video over a media socket", () => {
  beforeEach(() => {
    FakeSource.decodes = true;
    vi.stubGlobal("WebSocket", FakeSocket);
    vi.stubGlobal("MediaSource", FakeSource);
    vi.stubGlobal("URL", { createObjectURL: () => "blob:x", revokeObjectURL: () => {} });
  });
  afterEach(() => vi.unstubAllGlobals());

  it("offers the codecs it plays, goes live on the stream's type and appends one piece at a time", () => {
    const { socket, events, video } = start();
    expect(socket.sent).toEqual(['{"type":"mse","value":"avc1.42E01E"}']);
    socket.onmessage?.({ data: '{"type":"mse","value":"video/mp4; codecs=\\"avc1.42E01E\\""}' });
    expect(events.onLive).toHaveBeenCalledOnce();
    expect(video.play).toHaveBeenCalled();
    const [first, second] = [new ArrayBuffer(1), new ArrayBuffer(2)];
    socket.onmessage?.({ data: first });
    socket.onmessage?.({ data: second });
    const buffer = FakeSource.last.buffer as FakeBuffer;
    expect(buffer.mode).toBe("segments");
    expect(buffer.appended).toEqual([first]);
    buffer.finish();
    expect(buffer.appended).toEqual([first, second]);
  });

  it.each<[string, (socket: FakeSocket) => void, PlayerFailure]>([
    ["a socket that fails", (socket) => socket.onerror?.(), "video_connection_failed"],
    [
      "a socket that closes before the stream began",
      (socket) => socket.onclose?.(),
      "video_connection_failed",
    ],
    [
      "a socket that closes once live",
      (socket) => {
        socket.onmessage?.({ data: '{"type":"mse","value":"video/mp4"}' });
        socket.onclose?.();
      },
      "video_connection_closed",
    ],
  ])("ends on %s, once", (_, happen, reason) => {
    const { socket, events } = start();
    happen(socket);
    socket.onclose?.();
    expect(events.onFail.mock.calls).toEqual([[reason]]);
  });

  it("says when the stream's type cannot be decoded here", () => {
    FakeSource.decodes = false;
    const { socket, events } = start();
    socket.onmessage?.({ data: '{"type":"mse","value":"video/mp4; codecs=\\"hvc1\\""}' });
    expect(events.onLive).not.toHaveBeenCalled();
    expect(events.onFail).toHaveBeenCalledWith("video_cannot_decode");
  });

  it("hears nothing more once torn down", () => {
    const { socket, events, stop, video } = start();
    stop();
    expect(socket.onclose).toBeNull();
    expect(video.removeAttribute).toHaveBeenCalledWith("src");
    expect(events.onFail).not.toHaveBeenCalled();
  });
});
