#pragma once

#include <string>

namespace tessaron::bindings {

/// `web/src/native/contract.gen.json`: what devices of two builds must agree on. Each place where one device
/// meets what another wrote (a message of the stream, the pairing or the relays, a domain command, an event,
/// a venue setting) with the type that it holds there; each record's wire form (its keys in order with their
/// types, those the reader does without and those the writer may leave out, whether it refuses a key it does
/// not know, and whether it crosses from one device to another); each enumeration's words and each union's
/// alternatives. `tools/check-contract.ts` holds it against the last release's copy.
std::string contract_document();

}  // namespace tessaron::bindings
