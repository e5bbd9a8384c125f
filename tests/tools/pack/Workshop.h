#pragma once

#include <map>
#include <string>

using Texts = std::map<std::string, std::string>;

/// A content folder of its own for one test, with a cache and a package beside it.
class Workshop {
public:
    /// Takes the sources by their paths below content/.
    explicit Workshop(const Texts& sources);
    ~Workshop();

    void write(const std::string& path, const std::string& text) const;
    /// Builds the package and returns its files.
    Texts build() const;
    /// What the build stops with, its paths starting below content/.
    std::string fault() const;

    std::string packagePath() const { return folder_ + "/package.zip"; }

private:
    std::string folder_;
};

/// The files of a package by their paths below "assets/".
Texts readPackage(const std::string& path);
