#pragma once

#include <cstddef>
#include <string_view>

namespace server {

/// What one request may make the server hold while it arrives. A request line or header line is measured without its
/// line end.
inline constexpr std::size_t kLongestLine = 8 << 10;
inline constexpr std::size_t kLargestHeader = 16 << 10;
inline constexpr int kMostFields = 100;
inline constexpr std::size_t kLargestBody = 1 << 20;

/// Follows a request header as its bytes arrive, so that a line or a header past its limit is refused as soon as that
/// is certain, before more of it is read. The parser measures only the header as a whole.
class HeaderScanner {
public:
    enum class Verdict { kIncomplete, kComplete, kRequestLineTooLong, kHeaderTooLarge };

    /// Takes the bytes that follow those it has seen. Bytes after the end of the header are left alone.
    Verdict scan(std::string_view bytes);
    /// How many bytes may still come before the verdict is certain; never 0 while incomplete.
    std::size_t room() const;

private:
    Verdict endLine();

    Verdict verdict_ = Verdict::kIncomplete;
    std::size_t total_ = 0;
    /// Of the line under way, without its newline; a carriage return before it counts.
    std::size_t line_ = 0;
    bool endsInReturn_ = false;
    int lines_ = 0;
};

}  // namespace server
