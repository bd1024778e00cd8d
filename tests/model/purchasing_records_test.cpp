/*
 * Runs tables of JSON texts through the record readers and compares the string that comes back:
 * the record written out again, or the refusal message. Command payloads take the reader that
 * works on a JSON value, where written keys come back in byte order and a refusal has no position.
 * Receipts and orders take the text reader, which meets keys in document order, writes them in
 * record order and ends a refusal with line and column. Suppliers take both paths. Small helpers
 * build the longer payloads, so expected column numbers depend on the exact length of the helpers'
 * text.
 */
#include <gtest/gtest.h>

#include "json/json.h"
#include "model/purchasing.h"
#include "support/support.h"

/// Suppliers, purchase orders and their receipts: the command payloads as the front end sends them, and the
/// documents as the purchasing store keeps them. A stored document that stops reading loses a venue its
/// purchasing book, so each presence rule, array form and refusal is pinned here.
namespace tessaron {
namespace {

// A function pointer for each record type lets a table row name its reader beside the input. The
// reader gives one string for both outcomes, so a row needs no flag to tell a success from a
// refusal.
template <class T>
constexpr auto* from_value = &test::read_value<T>;
// The same input can need another expected string here than under from_value, because this reader
// sees repeated keys and reports positions. A ninth supplier element, for example, is "invalid
// length 9" there and "trailing characters" here.
template <class T>
constexpr auto* from_text = &test::read_text<T>;
using test::expect_cases;

// The keys stand in record order, as the refusal quotes them. Adding, renaming or reordering a
// supplier member changes this text, and with it the expected refusals of saves and orders that
// hold a supplier.
constexpr std::string_view supplier_keys =
    "one of `id`, `revision`, `name`, `email`, `phone`, `address`, `identifiers`, `archived`";

/// A supplier whose keys are given, with `members` in front.
std::string supplier_with(std::string_view members) {
  // The outer doubled braces are fmt escapes for single ones, and the inner pair takes the
  // members, which must end with a comma or be empty. The text has no identifiers key, so a case
  // can add one without repeating it. With empty members it is 96 bytes long, and column numbers
  // further down count on that.
  return fmt::format(R"({{{}"id":"s1","revision":1,"name":"Fresh Farm","email":"","phone":"","address":"",)"
                     R"("archived":false}})",
                     members);
}

// Keys are in byte order, the form in which a supplier read through a JSON value is compared. The
// empty identifiers array appears although supplier_with leaves the key out, since the reader
// fills it in.
constexpr std::string_view stored_supplier =
    R"({"address":"","archived":false,"email":"","id":"s1","identifiers":[],"name":"Fresh Farm",)"
    R"("phone":"","revision":1})";

/// The same supplier as its writer gives it, in the record's order.
constexpr std::string_view written_supplier =
    R"({"id":"s1","revision":1,"name":"Fresh Farm","email":"","phone":"","address":"","identifiers":[],)"
    R"("archived":false})";

// Leaving identifiers out is not the same as sending null: absent gives an empty array, null is
// refused as no sequence. Keys match by exact case, so Name is an unknown key and not another
// spelling of name.
TEST(SupplierRecords, RequireEveryKeyButTheIdentifiersAndRefuseAnyOther) {
  // A fault in a present key wins over an absent key: with email null and phone missing, the
  // message is about the null. Among absent keys the first in record order is named, so a supplier
  // without name and email is refused for name. The revision must be written as an integer that
  // fits i64: 9223372036854775807 reads, one more is an invalid value, and 2.0 is a wrong type
  // although it is whole.
  expect_cases({
      {from_value<Supplier>, supplier_with(""), std::string(stored_supplier)},
      {from_value<Supplier>, R"({"id":"s","revision":1,"name":"N","email":"","phone":"","address":""})",
       "missing field `archived`"},
      {from_value<Supplier>, R"({"id":"s","revision":1,"phone":"","address":"","archived":true})",
       "missing field `name`"},
      {from_value<Supplier>, R"({"id":"s","revision":1,"name":"N","email":null})",
       "invalid type: null, expected a string"},
      {from_value<Supplier>, supplier_with(R"("identifiers":null,)"),
       "invalid type: null, expected a sequence"},
      {from_value<Supplier>, supplier_with(R"("identifiers":{},)"), "invalid type: map, expected a sequence"},
      {from_value<Supplier>, supplier_with(R"("note":"x",)"),
       fmt::format("unknown field `note`, expected {}", supplier_keys)},
      {from_value<Supplier>, supplier_with(R"("Name":"x",)"),
       fmt::format("unknown field `Name`, expected {}", supplier_keys)},
      {from_value<Supplier>, R"({"revision":2.0,"id":"s"})",
       "invalid type: floating point `2.0`, expected i64"},
      {from_value<Supplier>, R"({"revision":"1","id":"s"})", R"(invalid type: string "1", expected i64)"},
      {from_value<Supplier>, R"({"revision":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {from_value<Supplier>, R"({"archived":0})", "invalid type: integer `0`, expected a boolean"},
      {from_value<Supplier>, R"("Fresh Farm")",
       R"(invalid type: string "Fresh Farm", expected struct Supplier)"},
      // The revision is the store's to judge, and the identifiers' case the save's.
      {from_value<Supplier>,
       R"(["s",-1,"N","a@b.c","1","Main St",[["ge","vat","123"],{"country":"GE","kind":"id","value":"9"}],true])",
       R"({"address":"Main St","archived":true,"email":"a@b.c","id":"s","identifiers":[{"country":"ge",)"
       R"("kind":"vat","value":"123"},{"country":"GE","kind":"id","value":"9"}],"name":"N","phone":"1",)"
       R"("revision":-1})"},
      {from_value<Supplier>, R"(["s",9223372036854775807,"N","","","",[],false])",
       R"({"address":"","archived":false,"email":"","id":"s","identifiers":[],"name":"N","phone":"",)"
       R"("revision":9223372036854775807})"},
      {from_value<Supplier>, R"(["s",1,"N","","","",[]])",
       "invalid length 7, expected struct Supplier with 8 elements"},
      // The identifiers may stop the array, but the archive flag after them is still wanted.
      {from_value<Supplier>, R"(["s",1,"N","","",""])",
       "invalid length 7, expected struct Supplier with 8 elements"},
      {from_value<Supplier>, R"(["s",1,"N","",""])",
       "invalid length 5, expected struct Supplier with 8 elements"},
      {from_value<Supplier>, R"(["s",1,"N","","","",[],false,null])",
       "invalid length 9, expected fewer elements in array"},
  });
  // An identifier is stricter than the supplier around it. Its three members are all needed in
  // object and in array form, so an array of two stops at length 2 and nothing is filled in.
  expect_cases({
      {from_value<SupplierIdentifier>, R"({"country":"ge","kind":"vat"})", "missing field `value`"},
      {from_value<SupplierIdentifier>, R"({"country":"ge","kind":"vat","value":"1","note":""})",
       "unknown field `note`, expected one of `country`, `kind`, `value`"},
      {from_value<SupplierIdentifier>, R"(["ge","vat"])",
       "invalid length 2, expected struct SupplierIdentifier with 3 elements"},
      {from_value<SupplierIdentifier>, "7", "invalid type: integer `7`, expected struct SupplierIdentifier"},
  });
}

// The save and the supplier inside it each carry a revision, and the reader does not compare them:
// expectedRevision 0 and 3 both read beside a supplier of revision 1. A successful read therefore
// says nothing about a match.
TEST(SupplierRecords, ASaveCarriesTheRevisionItStartedFromAndTheWholeSupplier) {
  // The nested supplier may be an object or an array whichever form the save has, and its own
  // rules hold inside. Missing identifiers are filled in, and an unknown key is refused with the
  // supplier's key list, not the save's, even when the supplier also lacks its name. With just two
  // known keys the message joins them with "or" and drops "one of".
  expect_cases({
      {from_value<SupplierSave>, fmt::format(R"({{"expectedRevision":0,"supplier":{}}})", supplier_with("")),
       fmt::format(R"({{"expectedRevision":0,"supplier":{}}})", stored_supplier)},
      {from_value<SupplierSave>, R"([3,["s1",1,"Fresh Farm","","","",[],false]])",
       fmt::format(R"({{"expectedRevision":3,"supplier":{}}})", stored_supplier)},
      {from_value<SupplierSave>, fmt::format(R"([0,{}])", supplier_with("")),
       fmt::format(R"({{"expectedRevision":0,"supplier":{}}})", stored_supplier)},
      {from_value<SupplierSave>, fmt::format(R"({{"supplier":{}}})", supplier_with("")),
       "missing field `expectedRevision`"},
      {from_value<SupplierSave>,
       fmt::format(R"({{"expectedRevision":0,"supplier":{},"extra":1}})", supplier_with("")),
       "unknown field `extra`, expected `expectedRevision` or `supplier`"},
      {from_value<SupplierSave>, R"({"expectedRevision":0,"supplier":"s1"})",
       R"(invalid type: string "s1", expected struct Supplier)"},
      {from_value<SupplierSave>, R"({"expectedRevision":0,"supplier":{"id":"s1","note":1}})",
       fmt::format("unknown field `note`, expected {}", supplier_keys)},
      {from_value<SupplierSave>, "[0]", "invalid length 1, expected struct SupplierSave with 2 elements"},
      {from_value<SupplierSave>, "null", "invalid type: null, expected struct SupplierSave"},
  });
}

// Parsing and reading go together here, so a refusal is raised at the point the reader has
// reached. Whitespace on both sides of the document is accepted, but a second document right
// behind the first is not.
TEST(SupplierDocuments, ReadFromTextRefuseARepeatedKeyAndAnythingAfterTheDocument) {
  // Columns count from 1 and start again on each line. The repeated id is refused at its closing
  // quote, column 15: one brace, ten bytes for the first id with its value and comma, four for the
  // second key. The second document is refused at its first byte, 97, as the supplier takes 96. A
  // missing key is noticed at the closing brace, column 23, and a ninth element where it begins,
  // column 30.
  expect_cases({
      {from_text<Supplier>, supplier_with(""), std::string(written_supplier)},
      {from_text<Supplier>, " \t" + supplier_with("") + " \r\n", std::string(written_supplier)},
      {from_text<Supplier>, supplier_with(R"("id":"s0",)"), "duplicate field `id` at line 1 column 15"},
      {from_text<Supplier>, supplier_with("") + R"({"id":"s2"})", "trailing characters at line 1 column 97"},
      {from_text<Supplier>, "{\n\"note\":1}",
       "unknown field `note`, expected " + std::string(supplier_keys) + " at line 2 column 6"},
      {from_text<Supplier>, R"({"id":"s","revision":1})", "missing field `name` at line 1 column 23"},
      {from_text<Supplier>, R"(["s",1,"N","","","",[]])",
       "invalid length 7, expected struct Supplier with 8 elements at line 1 column 23"},
      {from_text<Supplier>, R"(["s",1,"N","","","",[],false,null])",
       "trailing characters at line 1 column 30"},
      {from_text<Supplier>, R"("s")",
       R"(invalid type: string "s", expected struct Supplier at line 1 column 3)"},
  });
}

// This is record order, which is not the order in which keys are examined, so the list gives no
// hint of which key was met first.
constexpr std::string_view save_keys =
    "one of `id`, `expectedRevision`, `supplierId`, `reference`, `note`, `lines`";

// Unlike a supplier's identifiers, lines has no default: an order without any must send an empty
// array. An empty string is enough for reference and note, while a null note is refused.
TEST(PurchaseOrderCommands, ASaveNeedsAllSixKeysAndItsLinesTheirOwn) {
  // When two keys are missing, the first in record order is named: without supplierId and lines,
  // the message speaks of supplierId. A line sent as an array is read by place. In the last case
  // the fifth place is the measure kg, the sixth qtyMilli 1000 and the eighth unitCostMinor 250.
  // The expected text names each value by its key, so a shifted place would show.
  expect_cases({
      {from_value<PurchaseSave>,
       R"({"id":"p","expectedRevision":0,"supplierId":"s","reference":"","note":"",)"
       R"("lines":[{"id":"l","stockUnitId":"u","name":"Flour","qtyMilli":25000}]})",
       R"({"expectedRevision":0,"id":"p","lines":[{"id":"l","measure":null,"name":"Flour","packCostMinor":null,)"
       R"("packMilli":null,"qtyMilli":25000,"stockUnitId":"u","supplierSku":null,"unitCostMinor":null}],)"
       R"("note":"","reference":"","supplierId":"s"})"},
      {from_value<PurchaseSave>,
       R"({"id":"p","expectedRevision":0,"supplierId":"s","reference":"","note":"","lines":[],"supplier":{}})",
       fmt::format("unknown field `supplier`, expected {}", save_keys)},
      {from_value<PurchaseSave>,
       R"({"id":"p","expectedRevision":0,"supplierId":"s","reference":"","lines":[]})",
       "missing field `note`"},
      {from_value<PurchaseSave>,
       R"({"id":"p","expectedRevision":0,"supplierId":"s","reference":"","note":null,"lines":[]})",
       "invalid type: null, expected a string"},
      {from_value<PurchaseSave>, R"({"id":"p","expectedRevision":0,"reference":"","note":""})",
       "missing field `supplierId`"},
      // Keys are looked at in byte order, and before anything is found missing.
      {from_value<PurchaseSave>, R"({"id":"p","zzz":1})",
       fmt::format("unknown field `zzz`, expected {}", save_keys)},
      {from_value<PurchaseSave>, R"({"b":1,"a":1})",
       fmt::format("unknown field `a`, expected {}", save_keys)},
      {from_value<PurchaseSave>, R"("p")", R"(invalid type: string "p", expected struct PurchaseSave)"},
      {from_value<PurchaseSave>, R"(["p",0,"s","",""])",
       "invalid length 5, expected struct PurchaseSave with 6 elements"},
      {from_value<PurchaseSave>, R"(["p",0,"s","","",[["l","u","Flour",null,"kg",1000,null,250,null]]])",
       R"({"expectedRevision":0,"id":"p","lines":[{"id":"l","measure":"kg","name":"Flour",)"
       R"("packCostMinor":null,"packMilli":null,"qtyMilli":1000,"stockUnitId":"u","supplierSku":null,)"
       R"("unitCostMinor":250}],"note":"","reference":"","supplierId":"s"})"},
  });
}

// Five members of a line are optional: supplierSku, measure, packMilli, unitCostMinor and
// packCostMinor. An object may leave such a key out or give null, with the same result. An array
// must hold the place with null, even the last one, so eight elements are refused where nine read.
TEST(PurchaseOrderCommands, ALineKeepsEveryPlaceOfItsArrayAndReadsNumbersOnlyAsWholeNumbers) {
  // One result serves the object without the optional keys, the object with nulls and the array of
  // nine, so the written line does not tell which of them was sent.
  constexpr std::string_view bare =
      R"({"id":"l","measure":null,"name":"Flour","packCostMinor":null,"packMilli":null,"qtyMilli":1500,)"
      R"("stockUnitId":"u","supplierSku":null,"unitCostMinor":null})";
  // Supplies the three text members, so a case gives what comes after them. The comma before the
  // members is already written, so they must not be empty.
  const auto line_with = [](std::string_view members) {
    return fmt::format(R"({{"id":"l","stockUnitId":"u","name":"Flour",{}}})", members);
  };
  // A number is judged by how it is written, not by its value: 1500 reads, while 1500.0 and 1.5e3
  // both become the floating point 1500.0 and are refused. The reader puts no lower bound on
  // quantities. Since -1500 and a pack of 0 both read, a line that was read may still hold a
  // quantity that is zero or negative.
  expect_cases({
      {from_value<PurchaseLine>, line_with(R"("qtyMilli":1500)"), std::string(bare)},
      {from_value<PurchaseLine>,
       line_with(R"("qtyMilli":1500,"supplierSku":null,"measure":null,"packMilli":null,"unitCostMinor":null,)"
                 R"("packCostMinor":null)"),
       std::string(bare)},
      {from_value<PurchaseLine>, line_with(R"("qtyMilli":-1500,"packMilli":0)"),
       R"({"id":"l","measure":null,"name":"Flour","packCostMinor":null,"packMilli":0,"qtyMilli":-1500,)"
       R"("stockUnitId":"u","supplierSku":null,"unitCostMinor":null})"},
      {from_value<PurchaseLine>, line_with(R"("qtyMilli":1500.0)"),
       "invalid type: floating point `1500.0`, expected i64"},
      {from_value<PurchaseLine>, line_with(R"("qtyMilli":1.5e3)"),
       "invalid type: floating point `1500.0`, expected i64"},
      {from_value<PurchaseLine>, line_with(R"("qtyMilli":"1000")"),
       R"(invalid type: string "1000", expected i64)"},
      {from_value<PurchaseLine>, line_with(R"("qtyMilli":1,"pack":1)"),
       "unknown field `pack`, expected one of `id`, `stockUnitId`, `name`, `supplierSku`, `measure`, "
       "`qtyMilli`, `packMilli`, `unitCostMinor`, `packCostMinor`"},
      {from_value<PurchaseLine>, R"({"id":"l","stockUnitId":"u","name":"Flour"})",
       "missing field `qtyMilli`"},
      {from_value<PurchaseLine>, R"(["l","u","Flour",null,null,1500,null,null,null])", std::string(bare)},
      {from_value<PurchaseLine>, R"(["l","u","Flour",null,null,1500,null,null])",
       "invalid length 8, expected struct PurchaseLine with 9 elements"},
      {from_value<PurchaseLine>, R"(["l","u","Flour",null,null,1500])",
       "invalid length 6, expected struct PurchaseLine with 9 elements"},
      {from_value<PurchaseLine>, R"(["l","u","Flour",null,null,1500,null,null,null,null])",
       "invalid length 10, expected fewer elements in array"},
  });
}

// A status may come as its bare name or as an object with that name as its only key and null as
// the value. Both are written back as the bare name. Case counts, so Issued is an unknown variant.
TEST(PurchaseOrderCommands, ATransitionNamesItsStatusByWireNameAndMayLeaveTheReasonOff) {
  // The status goes in as raw JSON with its own quotes, which lets the same payload carry a
  // string, an object or a number.
  const auto moving_to = [](std::string_view status) {
    return fmt::format(R"({{"id":"p","expectedRevision":2,"status":{}}})", status);
  };
  // A reason that was not given is written as null, so this text serves the status as a string, as
  // an object, and in an array that stops right after it.
  constexpr std::string_view issued = R"({"expectedRevision":2,"id":"p","reason":null,"status":"issued"})";
  // Here, unlike in a purchase line, the last place of the array may be left off: three elements
  // read with a null reason. Two are refused at length 2, because the status has no default.
  // Closing without a reason also reads, so the reader does not tie the reason to the status. In
  // the object form no key and two keys give the same refusal, and the value under the key must be
  // null, so true is refused.
  expect_cases({
      {from_value<PurchaseTransition>, moving_to(R"("issued")"), std::string(issued)},
      {from_value<PurchaseTransition>, moving_to(R"({"issued":null})"), std::string(issued)},
      {from_value<PurchaseTransition>, R"(["p",2,"issued"])", std::string(issued)},
      {from_value<PurchaseTransition>, R"(["p",2,"closed",null])",
       R"({"expectedRevision":2,"id":"p","reason":null,"status":"closed"})"},
      {from_value<PurchaseTransition>,
       R"({"id":"p","expectedRevision":2,"status":"closed","reason":"short"})",
       R"({"expectedRevision":2,"id":"p","reason":"short","status":"closed"})"},
      {from_value<PurchaseTransition>, R"(["p",2])",
       "invalid length 2, expected struct PurchaseTransition with 4 elements"},
      {from_value<PurchaseTransition>, R"(["p",2,"closed",null,null])",
       "invalid length 5, expected fewer elements in array"},
      {from_value<PurchaseTransition>, moving_to(R"("Issued")"),
       "unknown variant `Issued`, expected one of `draft`, `issued`, `closed`, `cancelled`"},
      {from_value<PurchaseTransition>, moving_to("{}"), "invalid value: map, expected map with a single key"},
      {from_value<PurchaseTransition>, moving_to(R"({"issued":null,"closed":null})"),
       "invalid value: map, expected map with a single key"},
      {from_value<PurchaseTransition>, moving_to(R"({"issued":true})"),
       "invalid type: boolean `true`, expected unit"},
      {from_value<PurchaseTransition>, moving_to("1"), "invalid type: integer `1`, expected string or map"},
      {from_value<PurchaseTransition>, R"({"id":"p","expectedRevision":2,"status":"issued","note":""})",
       "unknown field `note`, expected one of `id`, `expectedRevision`, `status`, `reason`"},
      {from_value<PurchaseTransition>, R"({"id":"p","expectedRevision":2})", "missing field `status`"},
  });
}

// An object may leave reference out, but an array must hold its place with null, because lines
// comes after it. In an array of three the delivery note fills the third place and lines is
// missing, which is refused as length 3.
TEST(PurchaseReceiveCommand, NeedsTheOrderItsRevisionAndLinesThatEachFillAPurchaseLine) {
  // An empty list of lines reads, so a receive that delivers nothing gets past this stage.
  constexpr std::string_view none_delivered =
      R"({"expectedRevision":1,"lines":[],"purchaseOrderId":"p","reference":null})";
  // Delivery members that are absent or null are left out when written, while the command's own
  // reference is written as null. In the second delivery the first of ten places, stockUnitId, and
  // the fifth, unitCostMinor, are null, so neither key comes back. The fourth gives qtyMilli 2000,
  // the ninth packMilli 1000 and the tenth packCostMinor 300. Object and array lines may stand in
  // one list.
  expect_cases({
      {from_value<PurchaseReceive>, R"({"purchaseOrderId":"p","expectedRevision":1,"lines":[]})",
       std::string(none_delivered)},
      {from_value<PurchaseReceive>,
       R"({"purchaseOrderId":"p","expectedRevision":1,"lines":[],"reference":null})",
       std::string(none_delivered)},
      {from_value<PurchaseReceive>, R"(["p",1,null,[]])", std::string(none_delivered)},
      {from_value<PurchaseReceive>, R"(["p",1,"DN-7"])",
       "invalid length 3, expected struct PurchaseReceive with 4 elements"},
      {from_value<PurchaseReceive>, R"(["p",1,null,[],0])",
       "invalid length 5, expected fewer elements in array"},
      {from_value<PurchaseReceive>, R"({"purchaseOrderId":"p","expectedRevision":1,"lines":[],"note":"x"})",
       "unknown field `note`, expected one of `purchaseOrderId`, `expectedRevision`, `reference`, `lines`"},
      {from_value<PurchaseReceive>, R"({"purchaseOrderId":"p","expectedRevision":1})",
       "missing field `lines`"},
      {from_value<PurchaseReceive>,
       R"({"purchaseOrderId":"p","expectedRevision":1,"reference":"DN-7","lines":[)"
       R"({"purchaseLineId":"l1","delivery":{"stockUnitId":"u","qtyMilli":5000,"unitCostMinor":120}},)"
       R"(["l2",[null,"main","flour",2000,null,"L4","2027-01-31",["a","b"],1000,300]]]})",
       R"({"expectedRevision":1,"lines":[{"delivery":{"qtyMilli":5000,"stockUnitId":"u","unitCostMinor":120},)"
       R"("purchaseLineId":"l1"},{"delivery":{"brand":"main","catalogItemId":"flour","expiresAt":"2027-01-31",)"
       R"("lot":"L4","packCostMinor":300,"packMilli":1000,"qtyMilli":2000,"serials":["a","b"]},)"
       R"("purchaseLineId":"l2"}],"purchaseOrderId":"p","reference":"DN-7"})"},
  });
  // The quantity belongs inside the delivery. Beside it, qtyMilli is an unknown key, although the
  // delivery of the same line holds that name correctly. An unknown key within the delivery is
  // refused with the delivery's list of ten, not with the line's two.
  expect_cases({
      {from_value<PurchaseReceiveLine>, R"({"purchaseLineId":"l"})", "missing field `delivery`"},
      {from_value<PurchaseReceiveLine>, R"({"purchaseLineId":"l","delivery":"5kg"})",
       R"(invalid type: string "5kg", expected struct InventoryReceiveLine)"},
      {from_value<PurchaseReceiveLine>, R"({"purchaseLineId":"l","delivery":{"qtyMilli":1},"qtyMilli":1})",
       "unknown field `qtyMilli`, expected `purchaseLineId` or `delivery`"},
      {from_value<PurchaseReceiveLine>, R"({"purchaseLineId":"l","delivery":{"qty":1}})",
       "unknown field `qty`, expected one of `stockUnitId`, `brand`, `catalogItemId`, `qtyMilli`, "
       "`unitCostMinor`, `lot`, `expiresAt`, `serials`, `packMilli`, `packCostMinor`"},
      {from_value<PurchaseReceiveLine>, R"(["l"])",
       "invalid length 1, expected struct PurchaseReceiveLine with 2 elements"},
  });
}

// The closing brace is left off so that cases can append members, and each use must add it. The
// text is 182 bytes long, which one expected column counts from. It goes to fmt as an argument, so
// its own braces are not taken for placeholders.
constexpr std::string_view receipt =
    R"({"receiveId":"r","purchaseOrderId":"p","purchaseRevision":2,"currency":"GEL","currencyDigits":2,)"
    R"("lines":[{"purchaseLineId":"l","delivery":{"qtyMilli":5000}}],"receivedByStaffId":"st")";

// Tolerance ends at the receipt's own level: an unknown key there is skipped, but in a line it
// refuses the whole document. A skipped key is not kept either, so a receipt that is read and
// written again comes out without it.
TEST(PurchaseReceiptDocuments, ReadWithoutTheirOptionalKeysAndPassOverKeysOfLaterVersions) {
  // The two optional keys come back as null in their record places, ownerScope before currency and
  // reference before lines, even when the input had them at the end. The delivery shows just the
  // quantity it was given.
  constexpr std::string_view written =
      R"({"receiveId":"r","purchaseOrderId":"p","purchaseRevision":2,"ownerScope":null,"currency":"GEL",)"
      R"("currencyDigits":2,"reference":null,"lines":[{"purchaseLineId":"l","delivery":{"qtyMilli":5000}}],)"
      R"("receivedByStaffId":"st"})";
  // The brackets balance, so this is valid JSON, and its depth of 200 arrays is what puts the
  // skipping of unknown keys to the test.
  const auto deep = std::string(200, '[') + std::string(200, ']');
  // A repeated currencyDigits is reported at the end of its key, column 199: 182 bytes of receipt,
  // a comma and 16 bytes for the quoted name. Its value 2.0 is not reached. Given once, that value
  // is refused for its type at column 21, before any missing key is noticed. An array that lacks
  // the last of nine places, the staff id, is refused at its closing bracket.
  expect_cases({
      {from_text<PurchaseReceipt>, std::string(receipt) + "}", std::string(written)},
      {from_text<PurchaseReceipt>, fmt::format(R"({},"ownerScope":null,"reference":null}})", receipt),
       std::string(written)},
      // A later version may store more, nested as deep as it likes.
      {from_text<PurchaseReceipt>, fmt::format(R"({},"note":{{"x":{}}}}})", receipt, deep),
       std::string(written)},
      {from_text<PurchaseReceipt>, fmt::format(R"({},"ownerScope":"hq","reference":"DN-7"}})", receipt),
       R"({"receiveId":"r","purchaseOrderId":"p","purchaseRevision":2,"ownerScope":"hq","currency":"GEL",)"
       R"("currencyDigits":2,"reference":"DN-7","lines":[{"purchaseLineId":"l","delivery":{"qtyMilli":5000}}],)"
       R"("receivedByStaffId":"st"})"},
      {from_text<PurchaseReceipt>,
       R"({"receiveId":"r","purchaseOrderId":"p","purchaseRevision":2,"currency":"GEL","currencyDigits":2,)"
       R"("lines":[]})",
       "missing field `receivedByStaffId` at line 1 column 107"},
      {from_text<PurchaseReceipt>, fmt::format(R"({},"currencyDigits":2.0}})", receipt),
       "duplicate field `currencyDigits` at line 1 column 199"},
      {from_text<PurchaseReceipt>, R"({"currencyDigits":2.0})",
       "invalid type: floating point `2.0`, expected i64 at line 1 column 21"},
      {from_text<PurchaseReceipt>, R"(["r","p",2,null,"GEL",2,null,[],"st"])",
       R"({"receiveId":"r","purchaseOrderId":"p","purchaseRevision":2,"ownerScope":null,"currency":"GEL",)"
       R"("currencyDigits":2,"reference":null,"lines":[],"receivedByStaffId":"st"})"},
      {from_text<PurchaseReceipt>, R"(["r","p",2,null,"GEL",2,null,[]])",
       "invalid length 8, expected struct PurchaseReceipt with 9 elements at line 1 column 32"},
      {from_text<PurchaseReceipt>, R"(["r","p",2,null,"GEL",2,null,[],"st",1])",
       "trailing characters at line 1 column 38"},
      // Its lines stay as strict as the command that delivered them.
      {from_text<PurchaseReceipt>, R"({"lines":[{"purchaseLineId":"l","delivery":{"qtyMilli":5000},"x":1}]})",
       "unknown field `x`, expected `purchaseLineId` or `delivery` at line 1 column 64"},
      {from_text<PurchaseReceipt>, R"({"lines":[["l",[null,null,null]]]})",
       "invalid length 3, expected struct InventoryReceiveLine with 10 elements at line 1 column 31"},
      {from_text<PurchaseReceipt>, R"({"lines":[["l",[null,null,null,1,null,null,null,[],null,null,null]]]})",
       "trailing characters at line 1 column 62"},
  });
}

/// An order as the store writes it, with `lines` and `members` standing in for its own.
std::string order_with(std::string_view members,
                       std::string_view lines = R"({"id":"l","stockUnitId":"u",)"
                                                R"("name":"Flour","qtyMilli":1000})") {
  // The members land between status and supplier, so they must end with a comma when not empty. A
  // status repeated there is found at column 48: 40 bytes before it and 8 for the key. Columns
  // count bytes, and the accented letter in buyerName takes two, so the default order is 323 bytes
  // but 322 characters. A plain letter in its place would move the later columns by one.
  return fmt::format(R"({{"id":"p","revision":1,"status":"draft",{}"supplier":{},"buyerName":"Café",)"
                     R"("reference":"","note":"","currency":"GEL","currencyDigits":2,"lines":[{}],)"
                     R"("updatedByStaffId":"st"}})",
                     members, supplier_with(""), lines);
}

// An unknown key such as syncedAt is skipped on the order itself, but refuses the whole document
// when it sits in a line or in the supplier copy. Storing a new key in either nested record
// therefore makes the order unreadable to a reader that does not know that key.
TEST(PurchaseOrderDocuments, WriteEveryKeyAndReadTheirOwnKeysOnly) {
  // The supplier part is taken from the reader's own output, which fills in the identifiers that
  // supplier_with omits. Its exact form is pinned in the supplier tests, so a change to that
  // record shows up there first. The order's absent optional keys are expected as null.
  const std::string written = fmt::format(
      R"({{"id":"p","revision":1,"status":"draft","ownerScope":null,"supplier":{},"buyerName":"Café",)"
      R"("deliveryAddresses":null,"closureNote":null,"reference":"","note":"","currency":"GEL",)"
      R"("currencyDigits":2,"lines":[{{"id":"l","stockUnitId":"u","name":"Flour","supplierSku":null,)"
      R"("measure":null,"qtyMilli":1000,"packMilli":null,"unitCostMinor":null,"packCostMinor":null}}],)"
      R"("updatedByStaffId":"st"}})",
      from_text<Supplier>(supplier_with("")));
  // The object form of a status works in text too, but its refusals differ from a command's: an
  // empty object gives "expected value" at column 12, where a key had to stand, and a second key
  // is stopped at the comma, column 25. With the default members, lines begin after 238 bytes. The
  // key colour ends 67 bytes into its line and so is reported at column 305; a tenth array element
  // begins at byte 48 of its line, column 286.
  expect_cases({
      {from_text<PurchaseOrder>, order_with(""), written},
      {from_text<PurchaseOrder>, "\n " + order_with(R"("syncedAt":{"by":["hq"]},)") + "\n\n ", written},
      {from_text<PurchaseOrder>,
       order_with(R"("ownerScope":null,"closureNote":null,"deliveryAddresses":null,)"), written},
      {from_text<PurchaseOrder>, order_with("") + "{}", "trailing characters at line 1 column 324"},
      {from_text<PurchaseOrder>, order_with(R"("status":"draft",)"),
       "duplicate field `status` at line 1 column 48"},
      {from_text<PurchaseOrder>, R"({"status":"sent"})",
       "unknown variant `sent`, expected one of `draft`, `issued`, `closed`, `cancelled` at line 1 column 16"},
      {from_text<PurchaseOrder>, R"({"status":{"issued":null},"lines":[]})",
       "missing field `id` at line 1 column 37"},
      {from_text<PurchaseOrder>, R"({"status":{}})", "expected value at line 1 column 12"},
      {from_text<PurchaseOrder>, R"({"status":{"issued":null,"closed":null}})",
       "expected value at line 1 column 25"},
      // A line that carries a key of its own makes the whole document unreadable.
      {from_text<PurchaseOrder>,
       order_with("", R"({"id":"l","stockUnitId":"u","name":"Flour","qtyMilli":1000,"colour":"red"})"),
       "unknown field `colour`, expected one of `id`, `stockUnitId`, `name`, `supplierSku`, `measure`, "
       "`qtyMilli`, `packMilli`, `unitCostMinor`, `packCostMinor` at line 1 column 305"},
      {from_text<PurchaseOrder>, order_with("", R"({"id":"l","id":"m"})"),
       "duplicate field `id` at line 1 column 252"},
      {from_text<PurchaseOrder>, order_with("", R"(["l","u","Flour",null,null,1000,null,null,null,null])"),
       "trailing characters at line 1 column 286"},
      {from_text<PurchaseOrder>, order_with("", R"(["l","u","Flour",null,null,1000,null,null])"),
       "invalid length 8, expected struct PurchaseLine with 9 elements at line 1 column 280"},
      // The copied supplier is read by its own rules, which refuse a key it does not know.
      {from_text<PurchaseOrder>, R"({"supplier":{"id":"s","since":2020}})",
       fmt::format("unknown field `since`, expected {} at line 1 column 29", supplier_keys)},
      {from_text<PurchaseOrder>,
       R"(["p",1,"draft",null,["s",1,"N","","","",[],false],"B",null,null,"","","GEL",2,[]])",
       "invalid length 13, expected struct PurchaseOrder with 15 elements at line 1 column 81"},
  });
}

}  // namespace
}  // namespace tessaron
