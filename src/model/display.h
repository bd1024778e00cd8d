/*
 * Carries the live signals between terminals and customer displays, and the bodies in which
 * devices send them to the master. A body arrives without a device id; the sender is known from
 * its token, and the relayed record names it. Nothing here is kept, so a missed signal cannot be
 * read back later.
 */
#pragma once

#include "json/record.h"

/// What screens tell one another. The master relays it; it is never an event and never stored.
namespace tessaron {

struct DisplayFocus {
  RECORD(DisplayFocus, "Which order a terminal's screen is on: the signal that a customer display mirrors.");
  FIELD(std::string, device_id, "The terminal whose screen this is.");
  FIELD(std::optional<std::string>, order_id, lenient, "Null when the terminal has left the order screen.");
};

struct DisplayScroll {
  RECORD(DisplayScroll, "A terminal steering the scroll of its customer displays.");
  FIELD(std::string, device_id, "The steering terminal.");
  // A terminal 300 pixels into a scrollable 1200 sends 0.25, and a display with 800 to scroll
  // moves to 200.
  FIELD(double, top, "From 0 at the top to 1 at the end, since the screens differ in size.");
};

struct DisplayShowing {
  RECORD(DisplayShowing, sparse, "What a customer display really renders. It expires unless it is repeated.");
  FIELD(std::string, device_id, "The reporting display; a window of a terminal reports as that terminal.");
  FIELD(std::string, order_id);
  FIELD(std::optional<double>, viewport_w, "In CSS pixels, so that the cashier's mirror can take its shape.");
  FIELD(std::optional<double>, viewport_h);
};

// The bodies of the master's routes. None names its sender, whom the token proves.

struct DisplayFocusBody {
  RECORD(DisplayFocusBody);
  FIELD(std::optional<std::string>, order_id);
};

struct DisplayScrollBody {
  RECORD(DisplayScrollBody);
  FIELD(double, top);
};

struct DisplayShowingBody {
  RECORD(DisplayShowingBody);
  // May be null here, while DisplayShowing needs an order, so a report without one cannot be
  // passed on as that record.
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<double>, viewport_w, optional_tail);
  FIELD(std::optional<double>, viewport_h, optional_tail);
};

struct DisplayShowingList {
  RECORD(DisplayShowingList);
  FIELD(std::vector<DisplayShowing>, showing);
};

struct PresenceBody {
  RECORD(PresenceBody, optional_tail);
  FIELD(std::optional<std::string>, staff_id);
};

}  // namespace tessaron
