#pragma once

#include <string>
#include <string_view>

namespace tessaron::lan {

/// A catalog as a kiosk, a kitchen screen or a customer display may see it: without any cost. Text that is
/// not JSON becomes an empty object.
std::string kiosk_catalog_document(std::string_view document);

}  // namespace tessaron::lan
