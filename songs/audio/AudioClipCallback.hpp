#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace sqg {

class PlaylistTrackData;

// (success, clip or null, the track or null, error text or empty)
using AudioClipCallback =
    std::function<void(bool, AudioClipPtr, PlaylistTrackData*, const std::string&)>;
using ProgressCallback = std::function<void(float)>;

}  // namespace sqg
