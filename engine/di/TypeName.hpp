#pragma once

#include <string>
#include <typeinfo>

namespace sqg::di {

// Readable C++ type name for error messages ("sqg::ISaveData").
std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
  return Demangle(typeid(T).name());
}

}  // namespace sqg::di
