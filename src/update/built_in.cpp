#include "update/built_in.h"

namespace tessaron::update {

std::string_view built_in_public_key() {
  return TESSARON_UPDATE_PUBLIC_KEY;
}

std::string_view first_updater_endpoint() {
  return TESSARON_UPDATE_ENDPOINT;
}

}  // namespace tessaron::update
