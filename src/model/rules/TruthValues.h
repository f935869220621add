// The rule language's truth values, as attribute values and as what tests
// push. Every layer that reads or writes them names them from here.
#pragma once

#include <cstdint>

enum : int32_t {
  kValueTrue = 1008,
  kValueFalse = 1009,
};
