#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source.h"
#include "models/Solid.h"

namespace pack::models {

/// All the model sources. Colours, parts and settings share one name space across the files.
class Library {
public:
    static std::shared_ptr<const Library> load(const std::string& folder);
    explicit Library(std::vector<Line> statements);

    /// Null if there is none of that name.
    const Line* part(std::string_view name) const;
    const Paint* paint(std::string_view name) const;
    /// The `let` statements outside any part: what variables hold until someone sets them.
    const std::vector<Line>& defaults() const { return defaults_; }
    /// The statements that put something into the package.
    const std::vector<Line>& products() const { return products_; }

    /// The text of a statement or a part and of all that it uses, for a job's inputs.
    std::string fingerprint(const Line& statement) const;
    std::string fingerprint(const std::string& partName) const;

private:
    void collectUses(const Line& statement, std::set<std::string_view>& names) const;

    std::map<std::string, Line, std::less<>> definitions_;
    std::map<std::string, Paint, std::less<>> paints_;
    std::vector<Line> defaults_, products_;
};

}  // namespace pack::models
