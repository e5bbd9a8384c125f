#include "http/HeaderScanner.h"

#include <algorithm>

namespace server {

HeaderScanner::Verdict HeaderScanner::scan(std::string_view bytes) {
    for (const char byte : bytes) {
        if (verdict_ != Verdict::kIncomplete) break;
        if (++total_ > kLargestHeader) return verdict_ = Verdict::kHeaderTooLarge;
        if (byte == '\n') {
            verdict_ = endLine();
            continue;
        }
        endsInReturn_ = byte == '\r';
        // One byte more may be the return before the newline.
        if (++line_ > kLongestLine + 1) {
            verdict_ = lines_ == 0 ? Verdict::kRequestLineTooLong : Verdict::kHeaderTooLarge;
        }
    }
    return verdict_;
}

HeaderScanner::Verdict HeaderScanner::endLine() {
    const std::size_t length = line_ - (endsInReturn_ ? 1 : 0);
    const bool isRequestLine = lines_++ == 0;
    line_ = 0;
    endsInReturn_ = false;
    if (length > kLongestLine) return isRequestLine ? Verdict::kRequestLineTooLong : Verdict::kHeaderTooLarge;
    // The parser tells an empty request line from the end of a header.
    if (length == 0) return Verdict::kComplete;
    if (lines_ - 1 > kMostFields) return Verdict::kHeaderTooLarge;
    return Verdict::kIncomplete;
}

std::size_t HeaderScanner::room() const {
    if (verdict_ != Verdict::kIncomplete) return 0;
    return std::min(kLongestLine + 2 - line_, kLargestHeader + 1 - total_);
}

}  // namespace server
