#pragma once

#include "support/app/app_test.h"

namespace tessaron::test {

/// The master of "Café Roma", whose owner has a PIN and has left one order open.
class SafetyTest : public AppTest {
 protected:
  SafetyTest();

  /// The arguments of a command, with the owner's id and PIN proof under every key that may ask for them.
  std::string signed_by_owner(json::Object arguments = {}) const;

  void open_order();
  void set(const std::string& key, const std::string& value);

  /// Starts the application afresh, which the last command must have asked for.
  void follow_restart();

  /// What a query answers on the running database, as `rows_of` writes it.
  std::string rows(std::string_view sql);
  void run_sql(std::string_view script);

  std::string owner;
};

}  // namespace tessaron::test
