#pragma once

namespace aloft {
class TypeRegistry;
// Registers the flight-school manager, the lesson layouts and the guidance volumes.
void registerFlightSchoolTypes(TypeRegistry& registry);
}  // namespace aloft
