// Where the seats of a table or a bar are drawn.

import { isTable, type Piece, type Point, type SeatSide, type Size } from "./plan";

const MOST_AT_A_TABLE = 12;
const MOST_AT_A_COUNTER = 16;

/** A point of the outline, in fractions of the width and height, and the direction away from the table. */
export interface SeatPlace extends Point {
  outwards: Point;
}

const ON_SIDE: Record<SeatSide, (along: number) => SeatPlace> = {
  top: (x) => ({ x, y: 0, outwards: { x: 0, y: -1 } }),
  bottom: (x) => ({ x, y: 1, outwards: { x: 0, y: 1 } }),
  left: (y) => ({ x: 0, y, outwards: { x: -1, y: 0 } }),
  right: (y) => ({ x: 1, y, outwards: { x: 1, y: 0 } }),
};

function alongSide(side: SeatSide, count: number): SeatPlace[] {
  return Array.from({ length: count }, (_, index) => ON_SIDE[side]((index + 1) / (count + 1)));
}

function aroundEllipse({ w, h }: Size, count: number): SeatPlace[] {
  return Array.from({ length: count }, (_, index) => {
    const angle = (2 * Math.PI * index) / count;
    const [across, down] = [Math.sin(angle), -Math.cos(angle)];
    const normalLength = Math.hypot(across / w, down / h);
    const outwards = { x: across / w / normalLength, y: down / h / normalLength };
    return { x: (1 + across) / 2, y: (1 + down) / 2, outwards };
  });
}

export function seatPlaces(piece: Piece): SeatPlace[] {
  const { seats = 0, seatSide = "bottom" } = piece;
  if (!isTable(piece) || piece.shape === "counter")
    return alongSide(seatSide, Math.min(seats, MOST_AT_A_COUNTER));

  const count = Math.min(seats, MOST_AT_A_TABLE);
  if (piece.shape === "round") return aroundEllipse(piece, count);
  return [...alongSide("top", Math.ceil(count / 2)), ...alongSide("bottom", Math.floor(count / 2))];
}
