// Records the assertions reported while it is alive.
#ifndef ZARVOK_TESTS_SUPPORT_ASSERT_CAPTURE_H
#define ZARVOK_TESTS_SUPPORT_ASSERT_CAPTURE_H

#include <string>
#include <utility>
#include <vector>

#include "util/assert.h"

// Construction swaps this capture in as the assert sink and destruction puts back the one it
// replaced, so captures must end in reverse order of creation. Copying is deleted because the sink
// lambda keeps `this`.
class AssertCapture {
public:
    struct Report {
        std::string expression;
        std::string unit;
        bool operator==(const Report& other) const {
            return expression == other.expression && unit == other.unit;
        }
    };

    AssertCapture() {
        previous_ =
            util::SetAssertSink([this](const std::string& expression, const std::string& unit) {
                // Every report is appended in arrival order, duplicates included, so a repeated
                // assertion makes Only false.
                reports_.push_back({expression, unit});
            });
    }
    ~AssertCapture() { util::SetAssertSink(std::move(previous_)); }
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;

    const std::vector<Report>& Reports() const { return reports_; }
    bool Empty() const { return reports_.empty(); }
    // True when exactly one report was made and it matches.
    bool Only(const std::string& expression, const std::string& unit) const {
        return reports_.size() == 1 && reports_[0] == Report{expression, unit};
    }
    // Needs both expression and unit to match one report; an empty capture gives false.
    bool Has(const std::string& expression, const std::string& unit) const {
        for (const Report& report : reports_) {
            if (report == Report{expression, unit}) {
                return true;
            }
        }
        return false;
    }
    void Clear() { reports_.clear(); }

private:
    // Holds the replaced sink until the destructor hands it back.
    util::AssertSink previous_;
    std::vector<Report> reports_;
};

#endif  // ZARVOK_TESTS_SUPPORT_ASSERT_CAPTURE_H
