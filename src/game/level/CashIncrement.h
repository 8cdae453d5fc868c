#pragma once
// Counts a coin label up from 0 to the amount it was given: before the
// label's first frame it takes the sum of the whole numbers in its text as
// the target and clears the label; once told to count it shows the rising
// amount followed by "$" over time_ seconds of game time, shaped by the
// easing curve Behavior. The level-complete panel has two such labels (the
// reward and the balance); once both have finished the coin-counter sound stops.
#include <string>

#include "engine/Engine.h"
#include "engine/motion/AnimationCurve.h"

class Text;

class CashIncrement : public Component {
public:
    // --- Scene data -------------------------------------------------------------------------
    // Easing from 0 to 1; a straight line unless the scene gives another.
    AnimationCurve Behavior = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    // Seconds of game time for the whole count.
    float time_ = 1.f;
    // Raised when a count ends, unless it showed a doubled reward.
    Event<> OnComplete;

    // --- State ---------------------------------------------------------------------------------
    bool action = false;  // counting
    int number = 0;       // target value
    int tempNum = 0;      // value shown
    float t = 0.f;        // progress 0–1
    bool Reward_ = false;  // the count shows a doubled reward
    bool counterStopped = false;
    // Counters finished in this run, capped at 2 (the panel's two labels).
    static inline int totalCountPlayed = 0;

    // --- Moments ------------------------------------------------------------------------------
    // PrepareCount, before the label's first frame.
    void Start() override;
    void Update() override;

    // --- Operations ------------------------------------------------------------------------------
    // Takes the target from the label's text and clears the label.
    void PrepareCount();
    // Starts (true) or stops counting from 0.
    void Action(bool a);
    void Action2(bool a);

    // The sum of every whole number in `text` ("12 of 30" gives 42); pieces
    // too long to be an int are skipped, and the sum stops at the int range.
    static int SumOfNumbers(const std::string& text);

private:
    Text* Label() const;
};
