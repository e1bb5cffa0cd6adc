#include "util/line_filter.h"

#include <utility>

namespace util {

LineFilterBuf::LineFilterBuf(std::streambuf* target, Drop drop)
    : target_(target), drop_(std::move(drop)) {}

LineFilterBuf::~LineFilterBuf() {
    Pass(false);
}

LineFilterBuf::int_type LineFilterBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    if (traits_type::to_char_type(c) == '\n') {
        Pass(true);
    } else {
        line_ += traits_type::to_char_type(c);
    }
    return c;
}

int LineFilterBuf::sync() {
    // A flush in the middle of a line keeps it until it ends, so the test
    // sees the whole line.
    return target_ != nullptr ? target_->pubsync() : 0;
}

void LineFilterBuf::Pass(bool whole) {
    if (line_.empty() && !whole) {
        return;
    }
    if (target_ != nullptr && !(drop_ && drop_(line_))) {
        if (whole) {
            line_ += '\n';
        }
        target_->sputn(line_.data(), static_cast<std::streamsize>(line_.size()));
    }
    line_.clear();
}

}  // namespace util
