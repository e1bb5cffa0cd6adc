// Where the fail screen puts the round's results and the donate button, worked
// out from where the fail image is drawn, so the screen holds together at any
// window size.
#ifndef ZARVOK_GAME_FAIL_LAYOUT_H
#define ZARVOK_GAME_FAIL_LAYOUT_H

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

struct FailLayout {
    // Top left corners of the death time, the most bullets in flight and the
    // packets collected, one under the other beside their labels.
    sf::Vector2f results[3];
    // Top left corner of the donate button.
    sf::Vector2f button;
    // True when the window has no room for the button beside the fail image:
    // the button then overlaps the image and must be drawn over it to stay
    // visible.
    bool buttonOverImage = false;
};

// `image` is the fail image's rectangle in the picture, `picture` the size of
// the picture (kWidth x kHeight), `button` the donate button's size.
//
// The results keep their offset from the image's centre. The button sits
// centred 20 pixels under the image; where the picture is too short for that
// it moves up as far as it must, then to above the image, then beside it, and
// only in a picture too small for both does it overlap the image. It is always
// kept inside the picture (when it fits at all). With a 460 x 340 image in
// 760 x 520 this gives the results at x 760 / 1.95, y 520 / 1.535 + 0, 28, 56
// and the button at (351, 450).
FailLayout LayOutFailScreen(const sf::FloatRect& image, const sf::Vector2f& picture,
                            const sf::Vector2f& button);

#endif  // ZARVOK_GAME_FAIL_LAYOUT_H
