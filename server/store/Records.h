// Records with SAVED_FIELDS, and containers of them, to and from JSON. Reading throws a ReadError on a wrong type or
// an unknown name.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "common/Json.h"

namespace server {
namespace records {

template <class T>
concept Record = T::kIsSaved;
template <class T>
concept Optional = requires(T value) {
    value.has_value();
};
/// A part that copies of a record share, state/Shared.h, saved as what it holds.
template <class T>
concept SharedPart = requires(T value) {
    value.edit();
};
template <class T>
concept Map = requires {
    typename T::mapped_type;
};
template <class T>
concept List = std::same_as<T, std::vector<typename T::value_type>>;

/// Says where in the JSON it went wrong, as in "town.3.level: type must be number, but is string", so that a damaged
/// record can be mended by hand.
struct ReadError : std::runtime_error {
    ReadError(const std::string& path, const std::string& reason)
        : std::runtime_error(path.empty() ? reason : path + ": " + reason), path(path), reason(reason) {}

    std::string path, reason;
};

/// Takes "a" off the front of "a, b, c".
inline std::string takeName(std::string_view& names) {
    const std::string_view name = names.substr(0, names.find(','));
    names.remove_prefix(std::min(names.find_first_not_of(", ", name.size()), names.size()));
    return std::string(name);
}

template <class T>
void readMember(const std::string& name, const Json& json, T& value);

/// The library's message without its code, "[json.exception.type_error.302] ".
inline std::string reasonOf(const Json::exception& error) {
    const std::string_view message = error.what();
    const auto code = message.find("] ");
    return std::string(code == message.npos ? message : message.substr(code + 2));
}

inline void requireType(const Json& json, bool isRight, const char* wanted) {
    if (!isRight) throw ReadError("", std::string("is ") + json.type_name() + ", not " + wanted);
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
    } else if constexpr (records::SharedPart<T>) {
        return writeValue(*value);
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
        records::requireType(json, json.is_object(), "an object");
        for (const auto& [key, member] : json.items()) {
            value.visitFields([&key = key, &member = member](std::string_view names, auto&... fields) {
                const bool isKnown =
                    ((records::takeName(names) == key && (records::readMember(key, member, fields), true)) || ...);
                if (!isKnown) throw records::ReadError(key, "no such field");
            });
        }
    } else if constexpr (records::SharedPart<T>) {
        readValue(json, value.edit());
    } else if constexpr (records::Optional<T>) {
        readValue(json, value.emplace());
    } else if constexpr (records::Map<T>) {
        records::requireType(json, json.is_object(), "an object");
        for (const auto& [key, member] : json.items()) records::readMember(key, member, value[key]);
    } else if constexpr (records::List<T>) {
        records::requireType(json, json.is_array(), "a list");
        value.clear();
        for (std::size_t index = 0; index < json.size(); ++index)
            records::readMember(std::to_string(index), json[index], value.emplace_back());
    } else {
        json.get_to(value);
    }
}

namespace records {

template <class T>
void readMember(const std::string& name, const Json& json, T& value) {
    try {
        readValue(json, value);
    } catch (const ReadError& error) {
        throw ReadError(error.path.empty() ? name : name + "." + error.path, error.reason);
    } catch (const Json::exception& error) {
        throw ReadError(name, reasonOf(error));
    }
}

}  // namespace records

}  // namespace server
