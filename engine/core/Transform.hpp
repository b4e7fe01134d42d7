#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Vector3.hpp"

namespace sqg {

class GameObject;

// Position, rotation and scale of an object relative to its parent, and the
// object's place in the hierarchy. Every GameObject has exactly one; world
// values are computed from the parent chain when asked.
class Transform {
 public:
  explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *m_gameObject; }

  Vector3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 position) { m_localPosition = position; }
  Quaternion LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(Quaternion rotation) { m_localRotation = rotation; }
  Vector3 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vector3 scale) { m_localScale = scale; }
  void SetLocalEulerAngles(Vector3 degrees) { m_localRotation = Quaternion::Euler(degrees); }

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  // The world scale, ignoring rotation-induced skew.
  Vector3 LossyScale() const;
  void Translate(Vector3 delta) { SetPosition(Position() + delta); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* Parent() const { return m_parent; }
  // Moves this object under `parent` (nullptr: to the root of its scene).
  // worldPositionStays keeps the world position, rotation and scale;
  // otherwise the local values are kept. Parenting under an object of another
  // scene moves the subtree into that scene. Parenting under itself or a
  // descendant throws std::invalid_argument.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  std::size_t ChildCount() const { return m_children.size(); }
  // Throws std::out_of_range.
  Transform& GetChild(std::size_t index) const;
  const std::vector<Transform*>& Children() const { return m_children; }
  // A direct child by name, or a path "a/b/c" of names; nullptr if none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  std::size_t GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

 private:
  friend class World;
  void DetachFromParent();

  GameObject* m_gameObject;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vector3 m_localPosition;
  Quaternion m_localRotation;
  Vector3 m_localScale = Vector3::One();
};

}  // namespace sqg
