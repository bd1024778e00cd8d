/*
 * Names what a role may be granted and packs any number of grants into one 64-bit word. A
 * permission's position in the enumeration is its bit, so membership, union and difference each
 * take a bitwise operation or two. The same position picks its text from the wire names, which
 * permission_id hands out. Positions may move when the enumeration changes and ids do not, so the
 * ids are fit to be stored and the word, which stays private, is not.
 */
#pragma once

#include <initializer_list>
#include <vector>

#include "json/record.h"

namespace tessaron {

/// What a role may be granted: an act, or the reading or writing of a module. Venues store these ids, so one
/// never changes its meaning. This order is the order of every list of permissions.
enum class Permission {
  OrderWrite,
  OrderVoid,
  OrderDiscount,
  OrderComp,
  OrderWriteOff,
  OrderRefund,
  OrderRemoveCharge,
  RegisterClose,
  CashMove,
  CatalogWrite,
  CatalogCost,
  VenueRead,
  VenueWrite,
  HardwareRead,
  HardwareWrite,
  SalesRead,
  SalesWrite,
  FiscalRead,
  FiscalWrite,
  BackofficeRead,
  BackofficeWrite,
  IntakeRead,
  IntakeWrite,
  CamerasRead,
  CamerasWrite,
  DevicesRead,
  DevicesWrite,
  StaffRead,
  StaffWrite,
  RolesWrite,
  ReportsRead,
  InventoryRead,
  InventoryWrite,
  PurchasingRead,
  PurchasingWrite,
  CostingWrite,
  SupplyBuy,
  CustomersRead,
  CustomersWrite,
  ReservationsRead,
  ReservationsWrite,
  DataExport,
  DataReset,
  TrainingStart,
  TerminalWrite,
};
// Position ties each text to its enumerator: the second, order.void, belongs to OrderVoid. A
// permission inserted into only one of the two lists would shift the later ids onto their
// neighbours and change what stored roles grant.
WIRE_NAMES(Permission, "order.write", "order.void", "order.discount", "order.comp", "order.write_off",
           "order.refund", "order.remove_charge", "register.close", "cash.move", "catalog.write",
           "catalog.cost", "venue.read", "venue.write", "hardware.read", "hardware.write", "sales.read",
           "sales.write", "fiscal.read", "fiscal.write", "backoffice.read", "backoffice.write", "intake.read",
           "intake.write", "cameras.read", "cameras.write", "devices.read", "devices.write", "staff.read",
           "staff.write", "roles.write", "reports.read", "inventory.read", "inventory.write",
           "purchasing.read", "purchasing.write", "costing.write", "supply.buy", "customers.read",
           "customers.write", "reservations.read", "reservations.write", "data.export", "data.reset",
           "training.start", "terminal.write");
TYPE_DOC(
    Permission,
    "What a role may be granted: a module's reading or writing, or an act. An id never changes its meaning, "
    "and one exists only where a venue can name someone who should hold it and someone who should not.");
// Entries are keyed by id, not by position, and need not cover every permission: order.void has
// none. They are descriptions only. That every role holds order.write is nothing that
// PermissionSet enforces, since a default set is empty.
WIRE_DOCS(Permission,
          {"order.write", "Open, edit, send, tender and close an order. Every role that signs in holds it."},
          {"order.discount", "Discount over the venue's approval threshold."},
          {"order.comp", "Comp over the venue's approval threshold."},
          {"order.write_off", "Write off or reopen an order."},
          {"cash.move", "Pay-ins, drops, payouts and the audited no-sale."},
          {"catalog.cost", "Be shown an item's cost and margin."},
          {"sales.read", "See the payment settings."},
          {"fiscal.read", "See the fiscal device's state, without its credentials."},
          {"intake.read", "See the order intake from delivery platforms."},
          {"devices.write", "Pair and revoke terminals."},
          {"staff.read", "See colleagues, and what their roles carry."},
          {"inventory.read", "See stock and its history without correcting them."},
          {"purchasing.read", "See suppliers and purchase orders; receiving goods is another matter."},
          {"costing.write", "Type a unit cost by hand and set the costing policy."},
          {"supply.buy", "Buy stock: a purchase, not a write."},
          {"customers.read", "Browse the registry and attach a customer to an order."},
          {"data.export", "What leaves the building includes every PIN hash."},
          {"data.reset", "Restore a backup, clear the trading history, reset the terminal."},
          {"training.start", "On a master, every paired device loses the venue meanwhile."},
          {"terminal.write", "This terminal's own preferences. Every role holds it."});

/// The id as venues store it and as messages name it: "order.void".
inline std::string permission_id(Permission permission) {
  // Makes a string that the caller owns and can join into a message.
  return std::string(json::wire_name(permission));
}

// A value type of one word: add changes the set in place, without returns a new one. Members have
// to be declared enumerators, because bit shifts by their value.
class PermissionSet {
 public:
  constexpr PermissionSet() = default;
  // Not explicit, so a braced list of permissions can be passed where a set is expected. A
  // permission listed twice counts once.
  constexpr PermissionSet(std::initializer_list<Permission> members) {
    for (const Permission member : members) add(member);
  }

  // Takes any range of permissions, such as the vector from list, and so turns a list back into a
  // set.
  static constexpr PermissionSet of(const auto& members) {
    PermissionSet set;
    for (const Permission member : members) set.add(member);
    return set;
  }

  // Built from the enumerators and not as ~0, which would also set the bits above the last
  // permission. Such a set would compare unequal to one that had gained every permission singly.
  static constexpr PermissionSet all() { return of(json::enumerators<Permission>()); }

  constexpr bool empty() const { return bits_ == 0; }
  constexpr bool contains(Permission permission) const { return (bits_ & bit(permission)) != 0; }

  constexpr void add(Permission permission) { bits_ |= bit(permission); }
  // A union: nothing already held is lost, and the order in which sets are merged makes no
  // difference.
  constexpr void add(PermissionSet others) { bits_ |= others.bits_; }

  // Members of others that this set lacks are ignored. Taking OrderVoid and OrderDiscount (binary
  // 110) from OrderWrite and OrderVoid (011) leaves OrderWrite (001). To learn whether a covers b,
  // ask whether b.without(a) is empty.
  constexpr PermissionSet without(PermissionSet others) const {
    PermissionSet rest;
    rest.bits_ = bits_ & ~others.bits_;
    return rest;
  }

  /// The members, in the order of their declaration.
  std::vector<Permission> list() const;

  bool operator==(const PermissionSet&) const = default;

 private:
  // A 65th permission would have no bit in the word. This stops the build before the shift can
  // leave its range.
  static_assert(json::wire_names<Permission>.size() <= 64);
  // OrderWrite, at position 0, gets 1 and OrderDiscount, at 2, gets 4. The u64 matters: a plain 1
  // is an int, too narrow for positions from 32 up.
  static constexpr u64 bit(Permission permission) { return u64{1} << static_cast<int>(permission); }

  u64 bits_ = 0;
};

}  // namespace tessaron
