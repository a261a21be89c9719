#pragma once
// A contact probe: touching the flight-school aircraft writes a log line, nothing more.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class ContactProbe : public Behaviour {
 public:
  void contactEnter(const Contact& contact) override;
};

}  // namespace aloft
