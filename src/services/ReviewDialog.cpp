/*
 * Builds the star-rating dialog in code and reports its end through one callback. Star and not-now
 * clicks lead to Answer, which reports true and then destroys the game object; destruction from
 * elsewhere reaches OnDestroy, which reports false. Both go through End, which uses up the stored
 * callback, so only the first report gets out.
 */
#include "services/ReviewDialog.h"

#include "engine/ui/UI.h"

ReviewDialog* ReviewDialog::Create(std::function<void(bool answered)> ended) {
    Canvas* canvas = UI::CreateCanvas("ReviewDialog", kSortingOrder);
    auto* dialog = canvas->gameObject()->AddComponent<ReviewDialog>();
    dialog->ended_ = std::move(ended);
    Transform* root = canvas->transform();

    Image* shade = UI::CreateImage("Shade", root, Color{0.f, 0.f, 0.f, 0.55f});
    shade->rectTransform()->Stretch();
    // 1100 units wide fits a 1280×720 window and a tall phone screen alike.
    Image* card = UI::CreatePanel("Card", root, Color::Hex(0xf5f7fa));
    card->rectTransform()->Place({0.5f, 0.5f}, {0.f, 0.f}, {1100.f, 560.f});
    dialog->title = UI::CreateText("Title", card->transform(), "Enjoying Stuntyard?", 64, Color::Hex(0x1d2b3a));
    dialog->title->rectTransform()->Place({0.5f, 1.f}, {0.f, -90.f}, {1000.f, 100.f});
    Text* line = UI::CreateText("Line", card->transform(), "Tap a star to rate it on the store.", 38,
                                Color::Hex(0x4a5a6a));
    line->rectTransform()->Place({0.5f, 1.f}, {0.f, -180.f}, {1000.f, 70.f});

    Ref<ReviewDialog> self = dialog;
    for (int i = 0; i < kStars; ++i) {
        Button* star = UI::CreateIconButton("Star" + std::to_string(i + 1), card->transform(), IconShape::Star,
                                            Color::Hex(0xf4b400));
        // The middle star, i = 2, sits at x = 0 and the others 170 units apart: i = 0 gives -340,
        // i = 4 gives 340. The 2 is tied to kStars being 5.
        star->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {(i - 2) * 170.f, -20.f}, {140.f, 140.f});
        star->onClick.AddListener([self, i] {
            if (self) self->Answer(i + 1);
        });
        dialog->stars.emplace_back(star);
    }
    Button* later = UI::CreateButton("NotNow", card->transform(), "NOT NOW", Color::Hex(0x8a96a3));
    later->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 80.f}, {380.f, 110.f});
    later->onClick.AddListener([self] {
        if (self) self->Answer(0);
    });
    dialog->notNow = later;
    Object::DontDestroyOnLoad(canvas->gameObject());
    return dialog;
}

void ReviewDialog::Answer(int stars) {
    Log::Info("Review dialog answered: " + (stars > 0 ? std::to_string(stars) + " stars" : std::string("not now")));
    // Must come before Destroy: if OnDestroy reached End first, an answered dialog would be
    // reported as unanswered.
    End(true);
    Destroy(gameObject());
}

void ReviewDialog::OnDestroy() { End(false); }

void ReviewDialog::End(bool answered) {
    if (!ended_) return;
    // Emptied before the call, so a nested or later End stops at the check above. A moved-from
    // std::function need not be empty, hence the explicit nullptr.
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(answered);
}
