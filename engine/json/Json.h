#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// One node of a JSON document: a name (its key in its parent, if any) and a value.
///
/// Reading never fails. What is missing is a null node, which reads as 0, "", false and no entries, and every scalar
/// converts to every other. Objects keep their order and are walked like arrays. A copy is a value of its own but
/// shares its entries until one side changes, so passing nodes around is cheap.
///
///     int cost = config["cannon"]["levels"][2]["cost"].asInt();
///     for (const Json& troop : reply["data"]["army"]) counts[troop.name()] = troop.asInt();
///     Json payload = Json::object({{"type", "wall"}, {"tiles", Json::array({3, 4})}});
///     Json troop("tank", 5);  // a number named "tank"
class Json {
public:
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

    Json() = default;
    template <std::same_as<bool> T>
    Json(T flag) : integer_(flag), real_(flag), type_(Type::Bool) {}
    template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T> Json(T number)
        : integer_(static_cast<int64_t>(number)),
    real_(static_cast<double>(integer_)), type_(Type::Number) {}
    Json(double number);
    Json(std::string text) : text_(std::move(text)), type_(Type::String) {}
    Json(const char* text) : Json(std::string(text ? text : "")) {}
    /// `value` under a name.
    Json(std::string name, Json value) : Json(std::move(value)) { name_ = std::move(name); }

    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json array(std::initializer_list<Json> entries = {});
    static Json object(std::initializer_list<Json> namedEntries = {});

    /// Nothing unless `text` is a whole document whose root is an object or an array.
    static std::optional<Json> parse(std::string_view text);
    /// The value as compact text; the node's own name is not part of it.
    std::string write() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    /// Decimals are cut toward zero; a text gives the number it starts with. `asInt` keeps the low 32 bits.
    int asInt() const { return static_cast<int>(asInt64()); }
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    /// True for true, "true" and any number but 0.
    bool asBool() const;
    /// Numbers in their shortest form; empty for null, arrays and objects.
    std::string asString() const;
    /// The same entries as an array; an empty one for a scalar.
    Json asArray() const;

    /// The number of entries; 0 for a scalar.
    int size() const;
    bool empty() const { return size() == 0; }
    const Json* begin() const;
    const Json* end() const;

    bool has(std::string_view key) const { return indexOf(key) >= 0; }
    /// The position of the first entry of that name, or -1.
    int indexOf(std::string_view key) const;

    // An entry of a temporary comes by value, so that `for (auto& e : makeNode()["list"])` is safe.
    const Json& operator[](std::string_view key) const& { return (*this)[indexOf(key)]; }
    const Json& operator[](int index) const&;
    Json operator[](std::string_view key) const&& { return (*this)[key]; }
    Json operator[](int index) const&& { return (*this)[index]; }

    /// Replaces or appends the member `key`; anything but an object becomes one first. Returns this node.
    Json& set(std::string_view key, Json value);
    /// Appends an entry under the name it has. A scalar becomes an object if the entry is named, else an array.
    Json& add(Json entry);
    /// The member `key`, made if missing, to change in place: `save.edit("map").set("wall", 3)`.
    /// Use the result at once, and do not rename it or assign to it.
    Json& edit(std::string_view key);
    /// Erasing what is not there does nothing.
    void erase(std::string_view key) { erase(indexOf(key)); }
    void erase(int index);
    /// Drops all entries; the name and the type stay.
    void clear() { entries_.reset(); }

    /// Compares values, and the names and order of members; not the two nodes' own names.
    bool operator==(const Json& other) const;

private:
    struct Entries;
    Entries& ownEntries();
    void writeTo(std::string& out) const;

    std::string name_;
    std::string text_;
    std::shared_ptr<Entries> entries_;
    int64_t integer_ = 0;
    double real_ = 0;
    Type type_ = Type::Null;
};

}  // namespace engine
