#pragma once
// The desktop review flow's dialog: a card over the game (kept across scene
// loads) asking for one to five stars, with a "Not now" button. Any answer
// closes it; which one the player gave stays with the store, as it would on
// a phone. The dialog reports its end once: closed by the player, or torn
// down by something else (a test, the end of the run), which the flow treats
// as an error.
#include <functional>
#include <vector>

#include "engine/Engine.h"

class Button;
class Text;

class ReviewDialog : public Component {
public:
    // Sorting order of the dialog's canvas: above the game, below test advertisements.
    static constexpr int kSortingOrder = 900;
    static constexpr int kStars = 5;

    // Builds the dialog; `ended` gets true when the player answered, false
    // when the dialog went away without an answer.
    static ReviewDialog* Create(std::function<void(bool answered)> ended);

    // --- Parts (for the player, tests and the autopilot) -----------------------------------
    Ref<Text> title;
    std::vector<Ref<Button>> stars;
    Ref<Button> notNow;

    // The player's answer (0 for "Not now", else 1–5 stars); closes the dialog.
    void Answer(int stars);

    void OnDestroy() override;

private:
    void End(bool answered);
    std::function<void(bool)> ended_;
};
