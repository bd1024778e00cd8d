// The kiosk skins: packages read and checked, installed, worn, scheduled and served.

export * from "./contrast";
export * from "./default-skin";
export * from "./display";
export * from "./film-store";
export * from "./floor";
export * from "./floor-sample";
export * from "./installed";
export * from "./limits";
export * from "./lines";
export * from "./look";
export * from "./manifest";
export * from "./media";
export * from "./package";
export * from "./probe-video";
export * from "./refusals";
export * from "./schedule";
export * from "./served";
export * from "./sniff";
export * from "./stylesheet";
export * from "./worn";
