#include "framework/scenes/AsyncProcessor.hpp"
