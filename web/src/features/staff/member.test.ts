import { describe, expect, test } from "vitest";
import type { StaffView } from "@/native/bindings.gen";
import { missingForNewMember, namesakeOf } from "./member";

const member = (id: string, name: string, active = true) => ({ id, name, active }) as StaffView;

describe("a name already on the roster", () => {
  const roster = [member("a", "Anna Weber", false), member("b", "Anna  Weber"), member("c", "Jürgen Koch")];

  test.each([
    ["the same name", "Jürgen Koch", "c"],
    ["another case and spacing", "  jürgen   KOCH ", "c"],
    ["a decomposed umlaut", "Ju\u0308rgen Koch", "c"],
    ["an active namesake before a deactivated one", "anna weber", "b"],
    ["a name nobody has", "Jürgen Kochs", undefined],
    ["nothing typed", "   ", undefined],
  ])("%s", (_, typed, id) => {
    expect(namesakeOf(typed, roster)?.id).toBe(id);
  });

  test("a deactivated namesake alone is found", () => {
    expect(namesakeOf("Anna Weber", [roster[0] as StaffView])).toMatchObject({ id: "a", active: false });
  });
});

describe("what a new member still needs", () => {
  test.each([
    ["", "", "missing_name"],
    ["  ", "cashier", "missing_name"],
    ["Jürgen", "", "missing_role"],
    ["Jürgen", "cashier", undefined],
  ])("%j with role %j", (name, role, missing) => {
    expect(missingForNewMember(name, role)).toBe(missing);
  });
});
