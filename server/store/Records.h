// Records with SAVED_FIELDS, and containers of them, to and from JSON. Reading throws on a wrong type or unknown name.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "core/Json.h"

namespace server {
namespace records {

template <class T>
concept Record = T::kIsSaved;
template <class T>
concept Optional = requires(T value) {
    value.has_value();
};
template <class T>
concept Map = requires {
    typename T::mapped_type;
};
template <class T>
concept List = std::same_as<T, std::vector<typename T::value_type>>;

/// Takes "a" off the front of "a, b, c".
inline std::string takeName(std::string_view& names) {
    const std::string_view name = names.substr(0, names.find(','));
    names.remove_prefix(std::min(names.find_first_not_of(", ", name.size()), names.size()));
    return std::string(name);
}

}  // namespace records

template <class T>
Json writeValue(const T& value) {
    if constexpr (records::Record<T>) {
        Json object = Json::object();
        value.visitFields([&object](std::string_view names, const auto&... fields) {
            const auto write = [&](const auto& field) {
                const std::string name = records::takeName(names);
                if (Json written = writeValue(field); !written.empty()) object[name] = std::move(written);
            };
            (write(fields), ...);
        });
        return object;
    } else if constexpr (records::Optional<T>) {
        return value ? writeValue(*value) : Json();
    } else if constexpr (records::Map<T>) {
        Json object = Json::object();
        for (const auto& [key, member] : value) object[key] = writeValue(member);
        return object;
    } else if constexpr (records::List<T>) {
        Json list = Json::array();
        for (const auto& element : value) list.push_back(writeValue(element));
        return list;
    } else {
        return value;
    }
}

/// Fields that the JSON leaves out keep their values.
template <class T>
void readValue(const Json& json, T& value) {
    if constexpr (records::Record<T>) {
        for (const auto& [key, member] : json.get_ref<const Json::object_t&>()) {
            value.visitFields([&key = key, &member = member](std::string_view names, auto&... fields) {
                const bool isKnown = ((records::takeName(names) == key && (readValue(member, fields), true)) || ...);
                if (!isKnown) throw std::runtime_error("unknown field \"" + key + "\"");
            });
        }
    } else if constexpr (records::Optional<T>) {
        readValue(json, value.emplace());
    } else if constexpr (records::Map<T>) {
        for (const auto& [key, member] : json.get_ref<const Json::object_t&>()) readValue(member, value[key]);
    } else if constexpr (records::List<T>) {
        value.clear();
        for (const Json& element : json.get_ref<const Json::array_t&>()) readValue(element, value.emplace_back());
    } else {
        json.get_to(value);
    }
}

}  // namespace server
