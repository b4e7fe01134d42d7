#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/charts/NoteAttribute.hpp"
#include "framework/charts/TextRecord.hpp"

namespace sqg {

// What a note's type record says about its kind, read once from the record's
// value (case-insensitively) so that no frame compares text.
enum class NoteKind : std::uint8_t { Other, Normal, Large, Star };

// A note's type record together with the kind its value names. It is made
// from a TextRecord wherever a note gets its type and reads as one.
class NoteType : public TextRecord {
 public:
  NoteType() = default;
  NoteType(const TextRecord& record)
      : TextRecord(record),
        m_kind(KindOf(record.Value())) {}  // NOLINT(google-explicit-constructor)

  NoteKind Kind() const { return m_kind; }
  static NoteKind KindOf(const std::string& value);

 private:
  NoteKind m_kind = NoteKind::Other;
};

// One note of a chart. The kind of a note (tap, star, hold, chain member) is
// never stored: it follows from the type record and the two link fields
// through the predicates below, and gameplay decides through them only.
//
// Ownership: a chart owns its chain heads; each note owns the next note of
// its chain through NoteChild and points back weakly through NoteParent, so
// notes are always held by std::shared_ptr.
struct NoteData {
  int id = 0;
  int stringPos = 0;
  float time = 0.0f;
  NoteType type;
  float duration = 0.0f;
  std::string attribute = "None";
  int noteIdTo = 0;
  int noteParentId = 0;
  std::weak_ptr<NoteData> NoteParent;
  std::shared_ptr<NoteData> NoteChild;

  NoteData() = default;
  NoteData(const NoteData&) = delete;
  NoteData& operator=(const NoteData&) = delete;
  ~NoteData();

  // The member named by `attribute`; throws std::invalid_argument when the
  // text names no member (names are case-sensitive).
  sqg::NoteAttribute NoteAttribute() const;

  bool isNormalNote() const;
  bool isLargeNote() const;
  bool isStarNote() const;
  bool isStartConnectedNode() const { return noteIdTo != 0 && noteParentId == 0; }
  bool isFinishConnectedNote() const { return noteParentId != 0 && noteIdTo == 0; }
  bool isNode() const { return noteParentId != 0; }
  bool IsConnected() const { return noteIdTo != 0 || noteParentId != 0; }
  // Star, large, or a normal note without links.
  bool IsCountableNote() const;
  // Follows NoteChild; a note with noteIdTo set must have its child linked.
  bool IsChildInOtherString() const;

  // The notes after this one in its chain, nearest first; this note is not
  // included.
  std::vector<std::shared_ptr<NoteData>> GetChildsInOrder() const;
};

}  // namespace sqg
