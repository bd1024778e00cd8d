// The product itself, whatever skin a venue has it wear: its names come from the product's own skin.

import productDocument from "./skins/tessaron/skin.json";

const shortName = productDocument.shortName ?? productDocument.productName;

export const product = {
  id: productDocument.id,
  name: productDocument.productName,
  shortName,
  vendor: productDocument.vendor,
  bridgeName: `${shortName} Order Bridge`,
  bridgeStagingName: `${shortName} Staging Order Bridge`,
  website: "tessaron.example",
};
