#pragma once

#include "src/services/types.hpp"

namespace veltrix {

// Guards the shape and ranges of an event record before it is stored.
class EventRecordValidator {
 public:
  // True when every rule holds; otherwise raises InputDataValidator with the
  // message of the first rule that fails.
  static bool validate(const EventRecord& event);
};

}  // namespace veltrix
