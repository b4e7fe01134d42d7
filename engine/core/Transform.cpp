/*
 * Computes world placement by walking up the parent chain and edits the parent and child links.
 * Only local values are stored, so world setters convert through the parent's inverse and nothing
 * has to be refreshed when an ancestor moves. SetParent ties this to the World, which moves the
 * subtree between scenes and updates its activation.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace sqg {

Vector3 Transform::Position() const {
  if (m_parent == nullptr) return m_localPosition;
  return m_parent->TransformPoint(m_localPosition);
}

void Transform::SetPosition(Vector3 position) {
  m_localPosition = m_parent == nullptr ? position : m_parent->InverseTransformPoint(position);
}

Quaternion Transform::Rotation() const {
  if (m_parent == nullptr) return m_localRotation;
  return m_parent->Rotation() * m_localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
  m_localRotation = m_parent == nullptr ? rotation : m_parent->Rotation().Inverse() * rotation;
}

Vector3 Transform::LossyScale() const {
  if (m_parent == nullptr) return m_localScale;
  return Vector3::Scale(m_parent->LossyScale(), m_localScale);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale comes first, then rotation, then translation. With a parent at (10, 0, 0), scale 2 and
  // no rotation, local (1, 0, 0) becomes (12, 0, 0).
  return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint in reverse order: (12, 0, 0) less (10, 0, 0), divided by 2, gives (1, 0,
  // 0) again. An axis of zero scale yields 0.
  return Vector3::InverseScale(Rotation().Inverse() * (world - Position()), LossyScale());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  // A cycle would make the upward walks in Root and IsChildOf endless.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    throw std::invalid_argument("Cannot parent " + m_gameObject->Name() +
                                " under itself or its descendant");
  }
  // World values must be read before the link changes, because they depend on the old parent.
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();

  DetachFromParent();
  m_parent = parent;
  if (parent != nullptr) {
    parent->m_children.push_back(this);
    if (&parent->m_gameObject->GetScene() != &m_gameObject->GetScene()) {
      m_gameObject->GetWorld().MoveToScene(*m_gameObject, parent->m_gameObject->GetScene());
    }
  }
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    m_localScale = parent == nullptr ? scale : Vector3::InverseScale(scale, parent->LossyScale());
  }
  const bool parentActive = parent == nullptr || parent->m_gameObject->ActiveInHierarchy();
  // Comes last so that enable and disable callbacks see the new parent, scene and placement.
  m_gameObject->GetWorld().RefreshActivation(*m_gameObject, parentActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->m_parent != nullptr) t = t->m_parent;
  return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= m_children.size()) throw std::out_of_range("Transform child index out of range");
  return *m_children[index];
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : m_children) {
    if (child->m_gameObject->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // When the rest of the path fails under this child, the search goes on, so a later sibling of
    // the same name can still match.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform itself, so an object counts as its own child.
  for (const Transform* t = this; t != nullptr; t = t->m_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

std::size_t Transform::GetSiblingIndex() const {
  // Roots have no sibling list here and report 0.
  if (m_parent == nullptr) return 0;
  const auto& siblings = m_parent->m_children;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                  siblings.begin());
}

void Transform::SetAsLastSibling() {
  if (m_parent == nullptr) return;
  auto& siblings = m_parent->m_children;
  std::erase(siblings, this);
  siblings.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (m_parent == nullptr) return;
  auto& siblings = m_parent->m_children;
  std::erase(siblings, this);
  siblings.insert(siblings.begin(), this);
}

void Transform::DetachFromParent() {
  if (m_parent == nullptr) return;
  std::erase(m_parent->m_children, this);
  m_parent = nullptr;
}

}  // namespace sqg
