/*
 * Turns a permission set into a list by testing each enumerator in turn, so the result follows the
 * declaration order and has no duplicates.
 */
#include "model/permission.h"

namespace tessaron {

std::vector<Permission> PermissionSet::list() const {
  std::vector<Permission> members;
  for (const Permission permission : json::enumerators<Permission>()) {
    if (contains(permission)) members.push_back(permission);
  }
  return members;
}

}  // namespace tessaron
