// Feeds arbitrary bytes to the decoder: it must either reject them with
// AudioDecodeError or return a clip whose samples can all be read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const sqg::AudioClipPtr clip =
        sqg::AudioDecoder::DecodeMemory(std::as_bytes(std::span(data, size)), "fuzz");
    std::array<float, 4096> mono{};
    for (std::int64_t frame = 0; frame < clip->Samples();
         frame += static_cast<std::int64_t>(mono.size())) {
      clip->ReadMonoFrames(frame, mono);
    }
  } catch (const sqg::AudioDecodeError&) {
  }
  return 0;
}
