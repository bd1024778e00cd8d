#pragma once

#include "json/record.h"

/// How the venue keeps its customers, as the customers' settings page writes it.
namespace tessaron {

/// Who a customer is: a person or a company.
enum class CustomerKind { Individual, Company };
WIRE_NAMES(CustomerKind, "individual", "company");

/// What the till does with an id number that does not fit its shape.
enum class IdNumberCheck { Off, Warn, Require };
WIRE_NAMES(IdNumberCheck, "off", "warn", "require");

/// Which shape an id number must have.
enum class IdShapeSource { None, Country, Custom };
WIRE_NAMES(IdShapeSource, "none", "country", "custom");

struct IdShape {
  RECORD(IdShape, "The shape of an id number. Anything that does not read takes the country's shape.");
  FIELD(std::optional<IdShapeSource>, by, lenient, omit_absent);
  FIELD(std::optional<std::string>, country, lenient, omit_absent,
        "An ISO 3166 code; none for the customer's own country.");
  FIELD(std::optional<std::string>, pattern, lenient, omit_absent, "A regular expression, for `custom`.");
  FIELD(std::optional<std::string>, hint, lenient, omit_absent, "What the till shows beside a custom shape.");
};

struct IdShapes {
  RECORD(IdShapes, "The shape of an id number, by the kind of customer.");
  FIELD(std::optional<IdShape>, individual, lenient, omit_absent);
  FIELD(std::optional<IdShape>, company, lenient, omit_absent);
};

}  // namespace tessaron
