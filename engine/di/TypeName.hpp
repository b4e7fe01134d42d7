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

// Spelt out once per type, on first use: resolving asks for the name of every
// type it looks up (for the message of a failed lookup), and objects made in
// thousands would otherwise pay a demangling each time.
template <class T>
const std::string& TypeName() {
  static const std::string name = [] {
    std::string spelt = Demangle(typeid(T*).name());
    if (!spelt.empty() && spelt.back() == '*') spelt.pop_back();
    return spelt;
  }();
  return name;
}

}  // namespace sqg::di
