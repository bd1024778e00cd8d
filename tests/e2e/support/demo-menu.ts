// The menu of the demonstration café. Prices are in euro cents.

import type { CatalogDocument, CatalogItem, CatalogSection, ExtrasGroup } from "@/domain/catalog/types";

const slugOf = (name: string) =>
  name.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().replace(/\W+/g, "-");

function group(
  label: string,
  type: ExtrasGroup["type"],
  deltas: Record<string, number>,
  defaults: string[] = [],
) {
  const options = Object.entries(deltas).map(([name, priceDeltaMinor]) => ({
    slug: slugOf(name),
    label: { en: name },
    priceDeltaMinor,
  }));
  return { slug: slugOf(label), label: { en: label }, type, defaults, options } satisfies ExtrasGroup;
}

/** Its id is its name as a slug: "flat-white". */
function item(name: string, priceMinor: number, more: Partial<CatalogItem> = {}): CatalogItem {
  return { id: slugOf(name), name: { en: name }, priceMinor, ...more };
}

function section(title: string, items: CatalogItem[], sections: CatalogSection[] = []): CatalogSection {
  return { id: slugOf(title), title: { en: title }, items, sections };
}

const size = group("Size", "choose-one", { Regular: 0, Large: 60 }, ["regular"]);
const milk = group("Milk", "choose-one", { Whole: 0, Skimmed: 0, Oat: 40, Soy: 40 }, ["whole"]);
const extras = group("Extras", "choose-any", { "Extra shot": 70, Vanilla: 50, Caramel: 50, Decaf: 0 });
const addOns = group("Add", "choose-any", { "Poached egg": 150, Bacon: 200, "Smoked salmon": 350 });
const garnish = group("Comes with", "choose-any", { Onion: 0, Pickles: 0, Tomato: 0 }, [
  "onion",
  "pickles",
  "tomato",
]);
const side = { ...group("Side", "choose-one", { Fries: 0, Salad: 0, "Sweet potato": 100 }), required: true };

const milkCoffee = { allergens: ["milk"], modifications: [size, milk, extras] };
const baked = { allergens: ["gluten", "milk", "egg"] };
const alcohol = { minimumAge: 18, taxRate: "standard", tags: ["alcohol"] };

const SECTIONS = [
  section("Coffee", [
    item("Espresso", 180),
    item("Double espresso", 260),
    item("Americano", 250, { modifications: [size, extras] }),
    item("Cortado", 240, { allergens: ["milk"] }),
    item("Cappuccino", 320, milkCoffee),
    item("Flat white", 350, milkCoffee),
    item("Latte", 360, milkCoffee),
    item("Cold brew", 390, { tags: ["new"] }),
  ]),
  section("Breakfast", [
    item("Avocado toast", 850, {
      description: { en: "Sourdough, lime, chilli flakes and toasted seeds." },
      allergens: ["gluten", "sesame"],
      tags: ["vegan"],
      modifications: [addOns],
    }),
    item("Eggs Benedict", 1050, { ...baked, description: { en: "Two poached eggs, ham and hollandaise." } }),
    item("Shakshuka", 980, { allergens: ["egg", "gluten"], spiceLevel: 1, tags: ["vegetarian"] }),
    item("Granola bowl", 650, { allergens: ["milk", "nut"], tags: ["vegetarian"] }),
    item("Buttermilk pancakes", 790, baked),
  ]),
  section("Lunch", [
    item("House burger", 1350, {
      ...baked,
      costMinor: 420,
      tags: ["signature"],
      modifications: [side, garnish],
    }),
    item("Club sandwich", 1100, { allergens: ["gluten", "egg", "mustard"], modifications: [side] }),
    item("Caesar salad", 1020, { allergens: ["egg", "fish", "milk"], modifications: [addOns] }),
    item("Grilled sardines", 1400, { allergens: ["fish"] }),
    item("Soup of the day", 550, { allergens: ["celery"] }),
    item("Fries", 380, { tags: ["vegan"] }),
  ]),
  section("Bakery", [
    item("Pastel de nata", 160, { ...baked, tags: ["signature"] }),
    item("Croissant", 220, baked),
    item("Cinnamon bun", 340, baked),
    item("Carrot cake", 450, { allergens: ["gluten", "egg", "nut"] }),
    item("Lemon tart", 420, { ...baked, inStock: false }),
  ]),
  section(
    "Drinks",
    [
      item("Orange juice", 390),
      item("Lemonade", 350),
      item("Mint tea", 280),
      item("Sparkling water", 200, { itemCode: "W-33", barcodes: ["5901234123457"] }),
    ],
    [
      section("Beer and wine", [
        item("Draught lager", 380, { ...alcohol, allergens: ["gluten"] }),
        item("Vinho verde", 450, { ...alcohol, allergens: ["sulphite"] }),
        item("Douro red", 520, { ...alcohol, allergens: ["sulphite"] }),
      ]),
    ],
  ),
  section("Shop", [
    item("Coffee beans", 3200, { soldBy: "kg", itemCode: "BEANS" }),
    item("Tote bag", 1200, { taxRate: "standard", barcodes: ["4006381333931"] }),
  ]),
];

export const DEMO_MENU: CatalogDocument = {
  version: "local-demo",
  brands: [{ brand: "house", sections: SECTIONS }],
};
