// Records the messages told through util::ReportOnce (and the other report
// functions) while it is alive, instead of letting them reach the sink that
// was set before; the one capture every test uses.
#ifndef ZARVOK_TESTS_SUPPORT_MESSAGE_CAPTURE_H
#define ZARVOK_TESTS_SUPPORT_MESSAGE_CAPTURE_H

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "util/report.h"

class MessageCapture {
public:
    MessageCapture() {
        previous_ = util::SetReportSink([this](const std::string& m) { told_.push_back(m); });
    }
    ~MessageCapture() { util::SetReportSink(std::move(previous_)); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& Told() const { return told_; }
    // The messages told so far, one a line, for failure output.
    std::string All() const {
        std::string all;
        for (const std::string& m : told_) {
            all += m + "\n";
        }
        return all;
    }
    // True when a message holds `text`.
    bool Has(const std::string& text) const {
        for (const std::string& m : told_) {
            if (m.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Success when exactly one message was told, it names the place `where`
    // ("mod.lua:2") first and it holds `text`: how a script function refuses a
    // call. Otherwise a failure that prints every message.
    testing::AssertionResult ToldOnceAt(const std::string& where, const std::string& text) const {
        if (told_.size() != 1) {
            return testing::AssertionFailure() << told_.size() << " messages told, one expected:\n"
                                               << All();
        }
        if (told_[0].rfind(where + ": ", 0) != 0) {
            return testing::AssertionFailure() << "not told at " << where << ": " << told_[0];
        }
        if (told_[0].find(text) == std::string::npos) {
            return testing::AssertionFailure() << "\"" << text << "\" not in: " << told_[0];
        }
        return testing::AssertionSuccess();
    }
    void Clear() { told_.clear(); }

private:
    std::vector<std::string> told_;
    util::ReportSink previous_;
};

#endif  // ZARVOK_TESTS_SUPPORT_MESSAGE_CAPTURE_H
