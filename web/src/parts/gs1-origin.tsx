// Who issued a product number, told by its first three digits.

import { Globe } from "lucide-react";
import { countryName } from "@/domain/countries";
import { useLanguage, useT } from "@/i18n";
import { Badge } from "@/ui";

/** Ranges of prefixes: in capitals the countries of a GS1 member organisation, else a reserved use. */
const PREFIX_RANGES = `
  000-019:US 020-029:in_store 030-039:US 040-049:in_store 050-059:coupon 060-139:US 200-299:in_store
  300-379:FR,MC 380:BG 381:XK 383:SI 385:HR 387:BA 389:ME 400-440:DE 450-459:JP 460-469:RU 470:KG 471:TW
  474:EE 475:LV 476:AZ 477:LT 478:UZ 479:LK 480:PH 481:BY 482:UA 483:TM 484:MD 485:AM 486:GE 487:KZ 488:TJ
  489:HK 490-499:JP 500-509:GB 520-521:GR 528:LB 529:CY 530:AL 531:MK 535:MT 539:IE 540-549:BE,LU 560:PT
  569:IS 570-579:DK,FO,GL 590:PL 594:RO 599:HU 600-601:ZA 603:GH 604:SN 607:OM 608:BH 609:MU 611:MA 613:DZ
  615:NG 616:KE 617:CM 618:CI 619:TN 620:TZ 621:SY 622:EG 624:LY 625:JO 626:IR 627:KW 628:SA 629:AE 630:QA
  631:NA 640-649:FI 680-681:CN 690-699:CN 700-709:NO 729:IL 730-739:SE 740:GT 741:SV 742:HN 743:NI 744:CR
  745:PA 746:DO 750:MX 754-755:CA 759:VE 760-769:CH,LI 770-771:CO 773:UY 775:PE 777:BO 778-779:AR 780:CL
  784:PY 786:EC 789-790:BR 800-839:IT,SM,VA 840-849:ES,AD 850:CU 858:SK 859:CZ 860:RS 865:MN 867:KP
  868-869:TR 870-879:NL 880-881:KR 883:MM 884:KH 885:TH 888:SG 890:IN 893:VN 896:PK 899:ID 900-919:AT
  930-939:AU 940-949:NZ 950-952:global 955:MY 958:MO 960-969:global 977:periodical 978-979:book 980:refund
  981-984:coupon 990-999:coupon`
  .trim()
  .split(/\s+/)
  .map((entry) => {
    const [range = "", issuer = ""] = entry.split(":");
    const [first = "", last = first] = range.split("-");
    return { first, last, issuer };
  });

export type Gs1Origin = { prefix: string } & ({ countries: string[] } | { reserved: string });

function gs1Origin(code: string): Gs1Origin | undefined {
  if (!/^\d{12,14}$/.test(code)) return undefined;
  // As fourteen digits, every number begins with its packaging level.
  const prefix = code.padStart(14, "0").slice(1, 4);
  const issuer = PREFIX_RANGES.find(({ first, last }) => first <= prefix && prefix <= last)?.issuer;
  if (!issuer) return undefined;
  return /^[A-Z]/.test(issuer) ? { prefix, countries: issuer.split(",") } : { prefix, reserved: issuer };
}

/** From a capital letter to the symbol that stands for it in a flag. */
const FLAG_LETTER_OFFSET = 0x1f1a5;

const flagOf = (country: string) =>
  String.fromCodePoint(...[...country].map((letter) => letter.charCodeAt(0) + FLAG_LETTER_OFFSET));

export function Gs1OriginBadge({ code }: { code: string }) {
  const t = useT("tessaron.catalog");
  const language = useLanguage();
  const origin = gs1Origin(code);
  if (!origin) return null;

  if ("reserved" in origin) {
    return (
      <Badge icon={Globe} title={t("gtin_origin_special_title", { prefix: origin.prefix })}>
        {t(`gtin_origin_${origin.reserved}`)}
      </Badge>
    );
  }
  const country = origin.countries.map((each) => countryName(each, language)).join(", ");
  return (
    <Badge title={t("gtin_origin_title", { prefix: origin.prefix, country })}>
      <span aria-hidden>{origin.countries.map(flagOf).join(" ")}</span>
      {country}
    </Badge>
  );
}
