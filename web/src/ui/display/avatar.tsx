import { Avatar as Primitive } from "radix-ui";
import { cn } from "../cn";

const SIZES = {
  sm: "size-8 text-xs",
  md: "size-10 text-caption",
  lg: "size-14 text-body-lg",
  xl: "size-20 text-display",
};

/** Earthy hues; a name always gets the same one, so people find themselves by colour. */
const HUES = [40, 75, 135, 185, 245, 315];

function hueOf(name: string): number | undefined {
  const sum = [...name].reduce((total, character) => total + (character.codePointAt(0) ?? 0), 0);
  return HUES[sum % HUES.length];
}

/** Georgian is written without capitals, though Unicode would supply some. */
function initialsOf(name: string): string {
  const characters = Array.from(new Intl.Segmenter().segment(name.trim()), ({ segment }) => segment);
  const initials = characters.slice(0, 2).join("") || "?";
  return /\p{Script=Georgian}/u.test(initials) ? initials : initials.toUpperCase();
}

interface AvatarProps {
  name: string;
  src?: string | null;
  size?: keyof typeof SIZES;
  className?: string;
}

/** A person's picture, or the first two characters of their name. */
export function Avatar({ name, src, size = "md", className }: AvatarProps) {
  return (
    <Primitive.Root
      aria-hidden
      data-slot="avatar"
      style={{ backgroundColor: `oklch(0.52 0.075 ${hueOf(name)})` }}
      className={cn(
        "grid shrink-0 place-items-center overflow-hidden rounded-pill font-bold text-white",
        SIZES[size],
        className,
      )}
    >
      <Primitive.Image src={src ?? undefined} alt="" className="size-full min-h-0 object-cover" />
      <Primitive.Fallback>{initialsOf(name)}</Primitive.Fallback>
    </Primitive.Root>
  );
}
