import { once } from "node:events";
import { createServer } from "node:http";
import type { AddressInfo } from "node:net";
import { expect, type Host, test } from "./support";

function call(host: Host, path: string, init: RequestInit = {}) {
  return fetch(host.url + path, { headers: { Authorization: `Bearer ${host.token}` }, ...init });
}

test("nothing answers without the token, and files come only from the front end", async ({ host }) => {
  const statusOf = async (path: string, init?: RequestInit) => (await fetch(host.url + path, init)).status;
  expect(await statusOf("/")).toBe(401);
  expect(await statusOf("/events")).toBe(401);
  expect(await statusOf("/?token=wrong")).toBe(401);
  expect(await statusOf("/invoke/setup_master", { method: "POST" })).toBe(401);

  const page = await fetch(`${host.url}/?token=${host.token}`);
  const cookie = page.headers.getSetCookie()[0]?.split(";")[0] ?? "";
  expect(await statusOf("/invoke/host_platform", { method: "POST", headers: { cookie } })).toBe(200);
  expect(await statusOf("/..%2F..%2Fpackage.json", { headers: { cookie } })).toBe(404);
});

test("a command is found only by its exact name, and a refused call says why in words", async ({ host }) => {
  const answerOf = async (name: string, body = "{}") =>
    (await call(host, `/invoke/${encodeURIComponent(name)}`, { method: "POST", body })).json();
  for (const name of ["Submit_command", "submit_command ", "submit_command\u0000", "get_orde"]) {
    expect(await answerOf(name)).toEqual({ status: "error", error: `Command ${name} not found` });
  }
  expect(await answerOf("get_order")).toEqual({
    status: "error",
    error: "invalid args `orderId` for command `get_order`: command get_order missing required key orderId",
  });
  expect(await answerOf("get_display_focus", '{"deviceId":null}')).toMatchObject({
    status: "error",
    error: expect.stringMatching(/^invalid args `deviceId` for command `get_display_focus`: /),
  });
});

test("a restart answers, ends the streams and comes back at the same address", async ({ host }) => {
  const events = await call(host, "/events");
  await host.invoke("setup_master");
  expect(await host.invoke("app_restart")).toBeNull();

  expect(await host.invoke("lan_status")).toBe("live");
  expect(await events.text()).toContain('data: {"event":"tessaron://status","payload":"live"}\n\n');
});

test("outside requests carry their bytes both ways, whatever the status", async ({ host }) => {
  const echo = createServer((request, response) => {
    request.pipe(response.writeHead(418, { "X-Heard": `${request.method} ${request.headers["x-key"]}` }));
  });
  await once(echo.listen(0, "127.0.0.1"), "listening");
  const url = `http://127.0.0.1:${(echo.address() as AddressInfo).port}/`;
  const send = (url: string) =>
    host.invoke("http_request", {
      request: { method: "PUT", url, headers: { "X-Key": "7" }, bodyBase64: "AP8A" },
    });

  const answer = await send(url).finally(() => echo.close().closeAllConnections());
  expect(answer).toMatchObject({ status: 418, headers: { "x-heard": "PUT 7" }, bodyBase64: "AP8A" });
  await expect(send("file:///etc/passwd")).rejects.toThrow('"kind":"internal"');
});

test("hosts side by side each start a restreamer of their own, which lets in only their pages", async ({
  startHost,
}) => {
  const [first, second] = await Promise.all([startHost(), startHost()]);
  const restreamerOf = async (host: Host) => {
    const request = { name: "door", url: "rtsp://127.0.0.1:9/stream", insecureTls: false, baseUrl: null };
    await host.invoke("camera_stream_put", { request });
    return (await host.invoke<{ baseUrl: string }>("camera_stream_status", { baseUrl: null })).baseUrl;
  };
  const [firstBase, secondBase] = await Promise.all([restreamerOf(first), restreamerOf(second)]);
  expect(firstBase).not.toBe(secondBase);
  const statusFrom = async (base: string, page: Host) =>
    (await fetch(`${base}/api`, { headers: { Origin: new URL(page.url).origin } })).status;
  expect([await statusFrom(firstBase, first), await statusFrom(secondBase, second)]).toEqual([200, 200]);
  expect(await statusFrom(firstBase, second)).toBe(403);
});
