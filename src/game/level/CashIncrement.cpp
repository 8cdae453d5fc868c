/*
 * Reads an amount out of a label's text and animates the label up to it. Start parses and clears
 * the text, Action rewinds the progress, and Update advances it to 1 and then reports the end. A
 * static total shared by the counters decides when the sound stops.
 */
#include "game/level/CashIncrement.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

Text* CashIncrement::Label() const { return GetComponent<Text>(); }

int CashIncrement::SumOfNumbers(const std::string& text) {
    long long sum = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        int piece = 0;
        auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + end, piece);
        // A run of digits too long for int yields an error and is skipped; clamping keeps the
        // final narrowing in range.
        if (ec == std::errc()) sum = std::min<long long>(sum + piece, std::numeric_limits<int>::max());
        (void)ptr;
        i = end;
    }
    return static_cast<int>(sum);
}

void CashIncrement::Start() { PrepareCount(); }

// Has to run before Action, which clears the text the amount is read from.
void CashIncrement::PrepareCount() {
    action = false;
    Text* label = Label();
    number = label ? SumOfNumbers(label->text) : 0;
    if (label) label->text.clear();
}

void CashIncrement::Action(bool a) {
    action = a;
    if (Text* label = Label()) label->text.clear();
    t = 0.f;
}

void CashIncrement::Action2(bool a) { Action(a); }

void CashIncrement::Update() {
    // Counting ends the frame t reaches 1, so the end is reported once even
    // when a frame lands exactly on it.
    if (!action || t >= 1.f) return;
    // A zero or negative duration finishes the count in one frame.
    t = time_ > 0.f ? t + Time::deltaTime() / time_ : 1.f;
    const float shown = std::clamp(Behavior.Evaluate(std::min(t, 1.f)), 0.f, 1.f);
    // Rounds down: 0.5 of 125 shows 62.
    tempNum = static_cast<int>(static_cast<double>(shown) * number);
    if (Text* label = Label()) label->text = std::to_string(tempNum) + "$";
    if (t < 1.f) return;

    // A doubled-reward count still adds to the total, though it returns before the event and the
    // sound stop.
    if (totalCountPlayed <= 1) ++totalCountPlayed;
    if (Reward_) return;
    OnComplete.Invoke();
    if (!counterStopped && totalCountPlayed == 2) {
        if (SoundManager* sm = SoundManager::Instance()) sm->StopCoinCounter();
        counterStopped = true;
    }
}
