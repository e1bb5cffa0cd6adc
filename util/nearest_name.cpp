/*
 * Finds which of a list of known names a mistyped word most likely means. EditDistance fills the
 * optimal-string-alignment table one row at a time and keeps only three rows, so it needs little
 * memory. NearestName calls it once for each candidate and keeps the closest one that is within
 * the slip limit.
 */
#include "util/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace util {

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

// Example: "ab" against "ba" gives 1, not 2, because at i = j = 2 both letters cross over and
// before[0] + 1 = 1 wins. When `a` is empty the loop never runs and the result is m.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // Three rows of the edit table: two back (for swaps), one back, current.
    std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (std::size_t j = 0; j <= m; ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = SameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) &&
                SameLetter(a[i - 2], b[j - 1])) {
                // before[j - 2] is the cell two rows back and two columns back, so a swap costs
                // one edit on top of that cell.
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        // These two swaps rotate the three rows. Current then holds the oldest row, which the next
        // pass overwrites in full, so previous ends up holding the newest finished row.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

std::string NearestName(const std::string& word, const std::vector<std::string>& known) {
    const std::size_t allowed = word.size() <= 3 ? 1 : 2;
    std::string nearest;
    // Starting one past the allowed limit means only distances up to `allowed` are taken. For
    // example, "lft" against "left" is 1 and is taken, while 2 is not. The strict < keeps the
    // earliest of equally close names.
    std::size_t best = allowed + 1;
    for (const std::string& name : known) {
        const std::size_t distance = EditDistance(word, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

}  // namespace util
