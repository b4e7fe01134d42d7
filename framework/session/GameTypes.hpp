#pragma once

namespace sqg {

// Which kind of song the player chose: built-in songs or their own files.
enum class GameTypes { Classic = 0, Local = 1 };

}  // namespace sqg
