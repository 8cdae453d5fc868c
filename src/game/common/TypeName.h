#pragma once
// Readable class names for the singleton bases, which name the objects they
// create after the type ("FbAnalytics (Singleton)").
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

// --- Type names ---------------------------------------------------------------

// The type's full name as written in the source ("FbAnalytics", "ns::Thing").
template <class T>
std::string TypeFullName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

// The type's name without its namespace ("Thing" for "ns::Thing").
template <class T>
std::string TypeSimpleName() {
    std::string full = TypeFullName<T>();
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}
