import { describe, expect, it } from "vitest";
import { hasText, t } from "@/i18n";
import { refusalLine, warningLine } from "./lines";

const REFUSALS = [
  "not_a_manifest",
  "contract_unknown",
  "id_missing",
  "name_missing",
  "themes_invalid",
  "token_unknown",
  "colour_invalid",
  "theme_undeclared",
  "radius_invalid",
  "asset_unknown",
  "path_invalid",
  "font_invalid",
  "fonts_too_many",
  "screensaver_invalid",
  "screensaver_item_invalid",
  "screensaver_too_long",
  "file_too_large",
  "not_an_archive",
  "unpacked_too_large",
  "too_many_files",
  "manifest_missing",
  "manifest_unreadable",
  "archive_path_invalid",
  "archive_path_twice",
  "archive_link",
  "archive_encrypted",
  "file_missing",
  "file_kind_font",
  "file_kind_image",
  "file_kind_video",
  "video_too_long",
  "video_frame",
  "file_size",
  "svg_unsafe",
  "css_unreadable",
  "css_too_large",
  "css_escape",
  "css_at_rule",
  "css_media",
  "css_selector",
  "css_hook",
  "css_property",
  "css_url",
  "css_content",
  "contrast",
  "served_hash",
  ...["target_small", "part_missing", "part_hidden", "text_small", "text_contrast", "marks_lost"].map(
    (check) => `floor_${check}`,
  ),
];

describe("the words of a refusal", () => {
  it("has a text for every refusal and warning, with every variable filled", () => {
    const facts = {
      path: "media/a.png",
      bytes: 2_000_000,
      max: 1_048_576,
      line: 3,
      seconds: 61,
      width: 1080,
      height: 2160,
      ratio: 4.47,
      min: 4.5,
      state: "cart",
      part: "confirm",
      measure: "40 × 40",
      theme: "dark",
      ...{ contract: 2, token: "danger", asset: "logo", font: "body", count: 11, item: 2, found: "<script>" },
      ...{
        selector: ".tile",
        hook: "cartt",
        property: "all",
        url: "https://x.test",
        query: "(min-width: 1px)",
      },
      ...{ name: "import", ink: "text", ground: "surface", inkColour: "#777", groundColour: "#fff" },
    };
    for (const reason of REFUSALS) {
      const { key, values } = refusalLine({ reason, ...facts });
      expect(hasText(key), reason).toBe(true);
      expect(t(key, values), reason).not.toMatch(/{{|undefined/);
    }
    for (const warning of ["video_unread", "screensaver_still"]) {
      const { key, values } = warningLine({ warning, path: "a.webm" });
      expect(t(key, values)).not.toMatch(/{{/);
    }
    expect(
      t(
        ...(Object.values(
          refusalLine({
            reason: "floor_part_hidden",
            state: "category",
            part: "item-price",
            measure: "4 of 4",
          }),
        ) as [string]),
      ),
    ).toBe("On the category screen the part “item-price” cannot be seen (4 of 4 hidden, clipped or faded).");
  });
});
