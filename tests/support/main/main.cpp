// The main of every test program: a broken invariant stops the test, in a release build too.
#include <gmock/gmock.h>

#include "base/assert.h"

int main(int argc, char** argv) {
  tessaron::on_broken_invariant(tessaron::OnBrokenInvariant::Stop);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
