// A stream buffer that passes whole lines on to another buffer, except the
// lines a test says to drop.
#ifndef ZARVOK_UTIL_LINE_FILTER_H
#define ZARVOK_UTIL_LINE_FILTER_H

#include <functional>
#include <streambuf>
#include <string>

namespace util {

class LineFilterBuf : public std::streambuf {
public:
    // Tells whether a line (without its "\n") is dropped.
    using Drop = std::function<bool(const std::string& line)>;

    // `target` must outlive this buffer; what is written is held until its
    // line ends (or the stream is flushed), then handed on unless dropped.
    LineFilterBuf(std::streambuf* target, Drop drop);
    ~LineFilterBuf() override;
    LineFilterBuf(const LineFilterBuf&) = delete;
    LineFilterBuf& operator=(const LineFilterBuf&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Hands the held text on; `whole` when it ends a line.
    void Pass(bool whole);

    std::streambuf* target_;
    Drop drop_;
    std::string line_;
};

}  // namespace util

#endif  // ZARVOK_UTIL_LINE_FILTER_H
