// Feeds arbitrary bytes to the chart loader: it must either build a chart
// whose links agree both ways or throw ChartError, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/charts/ChartError.hpp"
#include "framework/charts/ChartLoader.hpp"
#include "framework/charts/ChartWriter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const sqg::TrackLevelVersion chart = sqg::ChartLoader().Parse(text);
    for (const auto& head : chart.Notes) {
      if (head->noteParentId != 0) std::abort();
      const sqg::NoteData* previous = head.get();
      for (const auto& next : head->GetChildsInOrder()) {
        if (next->NoteParent.lock().get() != previous || previous->noteIdTo != next->id)
          std::abort();
        previous = next.get();
      }
    }
    // What the writer produces must load again.
    sqg::ChartLoader().Parse(sqg::ChartWriter::Write(chart));
  } catch (const sqg::ChartError&) {
  }
  return 0;
}
