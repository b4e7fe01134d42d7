#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace sqg::di {

// Readable C++ type name for error messages ("sqg::ISaveData").
std::string Demangle(const char* mangled);

// Types are identified through pointers to them, so that a type that is only
// declared (a service whose header a test does not include) can still be
// asked for.
template <class T>
std::type_index TypeKey() {
  return std::type_index(typeid(T*));
}

template <class T>
std::string TypeName() {
  std::string name = Demangle(typeid(T*).name());
  if (!name.empty() && name.back() == '*') name.pop_back();
  return name;
}

}  // namespace sqg::di
