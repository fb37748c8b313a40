// EnumDataContainer: values meant to be indexed by the values of an enumeration.
#pragma once

#include <cstddef>
#include <vector>

namespace Orvix::Utilities {

template <class T, class TEnum>
class EnumDataContainer {
public:
    std::vector<T> content;
    TEnum enumType{};

    const T& operator[](std::size_t i) const { return content.at(i); }
    const T& operator[](TEnum e) const { return content.at(static_cast<std::size_t>(e)); }
    int Lenght() const { return static_cast<int>(content.size()); }
};

}  // namespace Orvix::Utilities
