#pragma once

#include <string>

namespace tessaron::bindings {

/// `web/src/native/contract.gen.json`: what devices of two builds must agree on. Each record's wire form (its
/// keys in order, those the reader does without and those the writer may leave out, whether it refuses a key
/// it does not know, and whether it crosses from one device to another), each domain command's and event's
/// payload, and each venue setting's kind. `tools/check-contract.ts` holds it against the last release's
/// copy.
std::string contract_document();

}  // namespace tessaron::bindings
