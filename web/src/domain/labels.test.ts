import { expect, it } from "vitest";
import { product } from "@/base/product";
import { platformName } from "./labels";

it.each([
  ["ubereats", "Uber Eats"],
  ["deliveryhero", "Delivery Hero"],
  ["direct", product.name],
  ["foodora", "Foodora"],
])("name the platform %s as %s", (platform, name) => {
  expect(platformName(platform)).toBe(name);
});
