import { describe, expect, it } from "vitest";
import type { HttpRequest, HttpResponse } from "@/native/bindings.gen";
import { exchange, UPLOAD_LIMIT_MS } from "./bridge-http";
import { relayTransport } from "./native-transport";
import { realTimers } from "./timers";

function relayAnswering(answer: HttpResponse) {
  const sent: HttpRequest[] = [];
  const relay = async (request: HttpRequest) => {
    sent.push(request);
    return answer;
  };
  return { sent, transport: relayTransport(relay) };
}

describe("the bridge through the native relay", () => {
  it("follows no redirect, gives the relay the request's limit and carries the body both ways", async () => {
    const { sent, transport } = relayAnswering({ status: 200, headers: {}, bodyBase64: btoa('{"ok":true}') });
    const answer = await exchange(transport, realTimers, {
      method: "PUT",
      url: "http://127.0.0.1:9/delivery/x",
      body: { a: 1 },
      token: "t",
      limitMs: UPLOAD_LIMIT_MS,
    });
    expect(answer).toBe('{"ok":true}');
    expect(sent).toEqual([
      {
        method: "PUT",
        url: "http://127.0.0.1:9/delivery/x",
        headers: { "content-type": "application/json", authorization: "Bearer t" },
        bodyBase64: btoa('{"a":1}'),
        timeoutMs: UPLOAD_LIMIT_MS,
        followRedirects: false,
      },
    ]);
  });

  it("answers a redirect as the failure it is", async () => {
    const { transport } = relayAnswering({
      status: 307,
      headers: { location: "https://elsewhere.example/steal" },
      bodyBase64: "",
    });
    await expect(
      exchange(transport, realTimers, { method: "GET", url: "http://127.0.0.1:9/" }),
    ).rejects.toThrow("the ordering service answered with a redirect, which is not followed");
  });
});
