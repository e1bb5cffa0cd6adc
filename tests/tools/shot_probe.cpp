// Reads a screenshot of the game for the end-to-end tests.
//
//   zarvok_shot_probe panel FILE            the fail image's frame: left top right bottom
//   zarvok_shot_probe button FILE           the donate button: left top right bottom
//   zarvok_shot_probe count FILE KIND X Y W H
//                                           pixels of KIND (white, bullet) in the rectangle
//   zarvok_shot_probe extent FILE KIND X Y W H
//                                           where they lie: left top right bottom
//
// Prints the numbers on one line; exits 1 when nothing is found, 2 on bad use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SFML/Graphics/Image.hpp>

namespace {

// The fail image's frame: a light blue line, partly transparent, over a dark
// panel.
bool IsFrame(sf::Color c) {
    return c.b >= 160 && c.g >= 120 && c.r <= 150 && c.b >= c.r + 60;
}

// The donate button's golden face.
bool IsGold(sf::Color c) {
    return c.r >= 200 && c.g >= 120 && c.g <= 235 && c.b <= 140;
}

// Result numbers are drawn in white, grey where a scaled picture blends them
// with the dark panel; the labels beside them are light blue, with much more
// blue than red.
bool IsWhite(sf::Color c) {
    return std::min({c.r, c.g, c.b}) >= 150 && c.b <= c.r + 25;
}

// A bullet's orange star and glow.
bool IsBullet(sf::Color c) {
    return c.r >= 160 && c.g <= 150 && c.b <= 100 && c.r >= c.g + 60;
}

int Usage() {
    std::fputs("usage: zarvok_shot_probe panel|button FILE | count FILE white|bullet X Y W H\n",
               stderr);
    return 2;
}

// Rows and columns holding at least `rowRun` / `columnRun` pixels that pass
// `test`, as left top right bottom.
template <typename Test>
int PrintLongLines(const sf::Image& image, Test test, unsigned rowRun, unsigned columnRun,
                   bool consecutive) {
    const sf::Vector2u size = image.getSize();
    int left = -1, top = -1, right = -1, bottom = -1;
    for (unsigned y = 0; y < size.y; ++y) {
        // The longest run of passing pixels spans [first, last].
        unsigned count = 0, run = 0, best = 0, first = 0, last = 0;
        for (unsigned x = 0; x < size.x; ++x) {
            if (test(image.getPixel(x, y))) {
                ++count;
                ++run;
                if (run > best) {
                    best = run;
                    first = x + 1 - run;
                    last = x;
                }
            } else {
                run = 0;
            }
        }
        if ((consecutive ? best : count) >= rowRun) {
            top = top < 0 ? static_cast<int>(y) : top;
            bottom = static_cast<int>(y);
            if (consecutive) {
                left = left < 0 ? static_cast<int>(first) : std::min(left, static_cast<int>(first));
                right = std::max(right, static_cast<int>(last));
            }
        }
    }
    if (!consecutive) {
        for (unsigned x = 0; x < size.x; ++x) {
            unsigned count = 0;
            for (unsigned y = 0; y < size.y; ++y) {
                count += test(image.getPixel(x, y));
            }
            if (count >= columnRun) {
                left = left < 0 ? static_cast<int>(x) : left;
                right = static_cast<int>(x);
            }
        }
    }
    if (left < 0 || top < 0) {
        return 1;
    }
    std::printf("%d %d %d %d\n", left, top, right, bottom);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const std::string command = argv[1];
    sf::Image image;
    if (!image.loadFromFile(argv[2])) {
        return 2;
    }
    if (command == "panel" && argc == 3) {
        // The frame's straight edges: long rows and columns of frame colour.
        return PrintLongLines(image, IsFrame, 200, 150, false);
    }
    if (command == "button" && argc == 3) {
        // Rows with a run of gold longer than any bullet is wide.
        return PrintLongLines(image, IsGold, 30, 0, true);
    }
    if ((command == "count" || command == "extent") && argc == 8) {
        const std::string kind = argv[3];
        bool (*test)(sf::Color) = kind == "white" ? IsWhite : kind == "bullet" ? IsBullet : nullptr;
        if (test == nullptr) {
            return Usage();
        }
        const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]);
        const int x1 = x0 + std::atoi(argv[6]), y1 = y0 + std::atoi(argv[7]);
        const sf::Vector2u size = image.getSize();
        int count = 0, left = x1, top = y1, right = -1, bottom = -1;
        for (int y = std::max(0, y0); y < std::min(y1, static_cast<int>(size.y)); ++y) {
            for (int x = std::max(0, x0); x < std::min(x1, static_cast<int>(size.x)); ++x) {
                if (test(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) {
                    ++count;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (command == "count") {
            std::printf("%d\n", count);
            return 0;
        }
        if (count == 0) {
            return 1;
        }
        std::printf("%d %d %d %d\n", left, top, right, bottom);
        return 0;
    }
    return Usage();
}
