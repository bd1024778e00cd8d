// The venue the floor check draws a skin over: small, but with every part a guest meets, a long name that must
// wrap, an item that is gone, allergen marks and a required choice. Never the venue's own catalog.

import type { KioskConfig } from "@/native/bindings.gen";
import type { CatalogBrand } from "../catalog/types";

export const FLOOR_LANGUAGES = ["en-US", "ka-GE"];

export const FLOOR_BRANDS: CatalogBrand[] = [
  {
    brand: "floor",
    sections: [
      {
        id: "mains",
        title: { "en-US": "Mains", "ka-GE": "მთავარი კერძები" },
        items: [
          {
            id: "dish",
            name: {
              "en-US": "Slow-roasted aubergine with walnut sauce, pomegranate and warm flatbread",
              "ka-GE": "ნელა შემწვარი ბადრიჯანი ნიგვზის საწებლით, ბროწეულით და თბილი პურით",
            },
            description: {
              "en-US": "Baked for two hours and finished over the grill.",
              "ka-GE": "ორი საათი ცხვება.",
            },
            priceMinor: 1850,
            allergens: ["gluten", "milk", "egg"],
            modifications: [
              {
                slug: "size",
                label: { "en-US": "Size", "ka-GE": "ზომა" },
                type: "choose-one",
                required: true,
                options: [
                  { slug: "regular", label: { "en-US": "Regular", "ka-GE": "ჩვეულებრივი" } },
                  { slug: "large", label: { "en-US": "Large", "ka-GE": "დიდი" }, priceDeltaMinor: 400 },
                ],
              },
            ],
          },
          {
            id: "gone",
            name: { "en-US": "Walnut cake", "ka-GE": "ნიგვზის ნამცხვარი" },
            priceMinor: 900,
            inStock: false,
            allergens: ["nut"],
          },
          { id: "plain", name: { "en-US": "Bread", "ka-GE": "პური" }, priceMinor: 600 },
        ],
      },
      {
        id: "drinks",
        title: { "en-US": "Drinks", "ka-GE": "სასმელები" },
        items: [{ id: "water", name: { "en-US": "Water", "ka-GE": "წყალი" }, priceMinor: 300 }],
      },
    ],
  },
];

export const FLOOR_CONFIG: KioskConfig = {
  enabled: true,
  payment: "counter",
  orderTypes: ["dine_in", "take_away"],
  sendAtConfirm: false,
  maxOpenUnpaid: 5,
  idleSeconds: 900,
  idleWarning: { enabled: false, seconds: 10 },
  attractText: {},
  hours: [],
  hidden: { categories: [], items: [] },
  featured: [],
  suggestions: [],
  collections: [],
  collectionsOnly: false,
  displayScale: { percent: 100, devices: {} },
  screensaver: { mode: "still", overlay: "skin", imageSeconds: null },
  idleImage: null,
  tileSize: "large",
  firstLanguage: null,
};
