import { describe, expect, it } from "vitest";
import { splitUserInfo } from "./user-info";

describe("the user information of a pasted address", () => {
  it.each([
    ["http://snap:p@ss@10.0.0.5/snapshot.jpg", "http://10.0.0.5/snapshot.jpg", "snap", "p@ss"],
    [
      "https://admin:pa%2Fss%40x@cam.local:8443/s.jpg?ch=1",
      "https://cam.local:8443/s.jpg?ch=1",
      "admin",
      "pa/ss@x",
    ],
    ["http://admin:se/cr@t@cam/s.jpg", "http://cam/s.jpg", "admin", "se/cr@t"],
    ["  http://snap:50%off@10.0.0.5/s.jpg ", "http://10.0.0.5/s.jpg", "snap", "50%off"],
    ["http://only-user@cam/a", "http://cam/a", "only-user", undefined],
    ["http://cam/still@1.jpg", "http://cam/still@1.jpg", undefined, undefined],
    ["http://cam:80/a@b", "http://cam:80/a@b", undefined, undefined],
    ["http://cam/a?user=x@y", "http://cam/a?user=x@y", undefined, undefined],
  ])("%s is %s, its user and password apart", (text, address, username, password) => {
    expect(splitUserInfo(text)).toEqual({
      address,
      ...(username && { username }),
      ...(password && { password }),
    });
  });
});
