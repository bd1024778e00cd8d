// clang-format off
  #  include <config/settings.h>
