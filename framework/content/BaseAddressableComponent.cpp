#include "framework/content/BaseAddressableComponent.hpp"
