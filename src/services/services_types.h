#pragma once

namespace aloft {
class TypeRegistry;
// The ad manager, the old ad facade and the analytics start-up check.
void registerServicesTypes(TypeRegistry& registry);
}  // namespace aloft
