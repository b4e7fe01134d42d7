#include "framework/charts/NoteData.hpp"

#include <cctype>
#include <stdexcept>

namespace sqg {

NoteData::~NoteData() {
  // Release a long chain one link at a time instead of recursing through
  // every NoteChild destructor, which could exhaust the stack.
  std::shared_ptr<NoteData> next = std::move(NoteChild);
  while (next && next.use_count() == 1) {
    std::shared_ptr<NoteData> after = std::move(next->NoteChild);
    next = std::move(after);
  }
}

sqg::NoteAttribute NoteData::NoteAttribute() const {
  if (auto member = ParseNoteAttribute(attribute)) return *member;
  throw std::invalid_argument("Unknown note attribute: " + attribute);
}

namespace {

bool EqualsLower(const std::string& text, const char* lowerText) {
  std::size_t i = 0;
  for (; i < text.size() && lowerText[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerText[i]) return false;
  }
  return i == text.size() && lowerText[i] == '\0';
}

}  // namespace

NoteKind NoteType::KindOf(const std::string& value) {
  if (EqualsLower(value, "normal")) return NoteKind::Normal;
  if (EqualsLower(value, "large")) return NoteKind::Large;
  if (EqualsLower(value, "star")) return NoteKind::Star;
  return NoteKind::Other;
}

bool NoteData::isNormalNote() const {
  return type.Kind() == NoteKind::Normal && noteIdTo == 0 && noteParentId == 0;
}
bool NoteData::isLargeNote() const {
  return type.Kind() == NoteKind::Large;
}
bool NoteData::isStarNote() const {
  return type.Kind() == NoteKind::Star;
}
// Built from the other predicates, so a normal-typed chain member is not
// countable while linked star and large notes are.
bool NoteData::IsCountableNote() const {
  return isStarNote() || isNormalNote() || isLargeNote();
}

bool NoteData::IsChildInOtherString() const {
  if (noteIdTo == 0) return false;
  if (!NoteChild)
    throw std::logic_error("Note " + std::to_string(id) + " links to " + std::to_string(noteIdTo) +
                           " but has no child");
  return NoteChild->stringPos != stringPos;
}

std::vector<std::shared_ptr<NoteData>> NoteData::GetChildsInOrder() const {
  std::vector<std::shared_ptr<NoteData>> childs;
  for (auto next = NoteChild; next && next.get() != this; next = next->NoteChild) {
    childs.push_back(next);
  }
  return childs;
}

}  // namespace sqg
