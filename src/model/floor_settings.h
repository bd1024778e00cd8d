/*
 * Models the floor plan as records of optional fields, so that one unreadable value costs itself
 * and not the rest of the plan. Tables and decor share their placement through PlacedPiece and
 * point at a zone by its id; cameras carry their own few placement fields. Defaults are told in
 * the descriptions and not set in the records, so the code that uses a plan meets an empty
 * optional and has to apply them.
 */
#pragma once

#include "json/record.h"

/// The floor plan: its zones, the tables that orders open at, what else it draws, and the cameras placed on
/// it. The plan editor writes them whole, keeping what it does not know; a value that does not read takes its
/// default.
namespace tessaron {

// The wire texts pair with the enumerators by position, so a new shape has to go in at the same
// place in both lists.
enum class TableShape { Rect, Round, Counter };
WIRE_NAMES(TableShape, "rect", "round", "counter");

enum class SeatSide { Bottom, Top, Left, Right };
WIRE_NAMES(SeatSide, "bottom", "top", "left", "right");

enum class DecorForm { Rect, Ellipse };
WIRE_NAMES(DecorForm, "rect", "ellipse");

enum class DecorFill { Solid, Outline, Text };
WIRE_NAMES(DecorFill, "solid", "outline", "text");

struct FloorCorners {
  RECORD(FloorCorners, "Which corners of a piece are rounded, and by how much.");
  FIELD(std::optional<bool>, tl, lenient, omit_absent);
  FIELD(std::optional<bool>, tr, lenient, omit_absent);
  FIELD(std::optional<bool>, br, lenient, omit_absent);
  FIELD(std::optional<bool>, bl, lenient, omit_absent);
  // One radius serves all the rounded corners. The type admits 0 and negative numbers, so the code
  // that uses it has to keep the range.
  FIELD(std::optional<double>, r, lenient, omit_absent, "Above 0; 3 unless it says.");
};

/// Where a piece stands in its zone, in plan units, and how it looks: what tables and decor hold, flattened.
struct PlacedPiece {
  RECORD(PlacedPiece);
  FIELD(std::optional<std::string>, zone, lenient, omit_absent, "A piece whose zone is gone is a stray.");
  FIELD(std::optional<double>, x, lenient, omit_absent);
  FIELD(std::optional<double>, y, lenient, omit_absent);
  FIELD(std::optional<double>, w, lenient, omit_absent, "Above 0.");
  FIELD(std::optional<double>, h, lenient, omit_absent, "Above 0.");
  FIELD(std::optional<double>, rotation, lenient, omit_absent, "Degrees clockwise, about its centre.");
  FIELD(std::optional<std::string>, color, lenient, omit_absent);
  FIELD(std::optional<FloorCorners>, corners, lenient, omit_absent);
  // Held as a double, so 4.5 reads without complaint; that it is whole and at least 1 is for the
  // user of the value to check.
  FIELD(std::optional<double>, seats, lenient, omit_absent, "A whole number from 1.");
  FIELD(std::optional<SeatSide>, seat_side, lenient, omit_absent);
};

struct FloorZone {
  RECORD(FloorZone, "An entry of `zones`. One without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  FIELD(std::optional<std::string>, name, lenient, omit_absent, "The id unless it says.");
  FIELD(std::optional<std::string>, color, lenient, omit_absent);
  FIELD(std::optional<double>, w, lenient, omit_absent, "Above 0.");
  FIELD(std::optional<double>, h, lenient, omit_absent, "Above 0.");
};

struct FloorTable {
  RECORD(FloorTable, "An entry of `tables`. One without an id is skipped.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  FIELD(std::optional<std::string>, name, lenient, omit_absent, "The id unless it says.");
  // The optional keeps "not said" apart from false: `value_or(true)` leaves a table without the
  // field on, and turns off only one that stores false.
  FIELD(std::optional<bool>, active, lenient, omit_absent, "Anything but false is on.");
  FIELD(std::optional<TableShape>, shape, lenient, omit_absent, "rect unless it says.");
  // Flattened, so these keys lie in the same object as `id`, `name`, `active` and `shape`. A field
  // added to either record must not take a name that the other has.
  FIELD(PlacedPiece, placed, flatten);
};

struct FloorDecor {
  RECORD(FloorDecor, "An entry of `floorDecor`: a wall, a counter, a label and the like.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  FIELD(std::optional<DecorForm>, form, lenient, omit_absent);
  FIELD(std::optional<DecorFill>, fill, lenient, omit_absent);
  // Text and not an enum, so a word outside the five still reads and is left for the drawing code
  // to judge. It matters where `form` and `fill` are absent.
  FIELD(std::optional<std::string>, kind, lenient, omit_absent,
        "What older plans name in place of a form and a fill: wall, counter, label, column or plant.");
  FIELD(std::optional<std::string>, text, lenient, omit_absent);
  FIELD(PlacedPiece, placed, flatten);
};

struct CameraPlacement {
  RECORD(CameraPlacement, "An entry of `cameras`: a camera drawn on the plan with the cone that it watches.");
  FIELD(std::optional<std::string>, id, lenient, omit_absent);
  // Apart from `id`, which is the placement's own: a camera can be drawn on the plan before it is
  // bound to one of the list.
  FIELD(std::optional<std::string>, camera_id, lenient, omit_absent,
        "The camera of the venue's list that it shows; empty while it is bound to none.");
  FIELD(std::optional<std::string>, zone, lenient, omit_absent);
  FIELD(std::optional<double>, x, lenient, omit_absent, "Plan units, as tables are placed.");
  FIELD(std::optional<double>, y, lenient, omit_absent);
  FIELD(std::optional<double>, rotation, lenient, omit_absent,
        "Where it looks, in degrees clockwise from the top of the plan; 0 unless it says.");
  // Spread about the direction in `rotation`: looking at 90, to the right of the plan, with an
  // angle of 90, the cone runs from 45 to 135 degrees.
  FIELD(std::optional<double>, fov_deg, lenient, omit_absent,
        "The cone's angle in degrees; 90 unless it says.");
  FIELD(std::optional<double>, range_units, lenient, omit_absent,
        "How far the cone reaches, in plan units; 28 unless it says.");
};

}  // namespace tessaron
